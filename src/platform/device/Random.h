#pragma once
// The game's random numbers: one process-wide 64-bit Mersenne Twister (std::mt19937_64, whose output
// the C++ standard fixes), with our own mapping to ranges, so one seed gives the same draws on every
// platform and every run. Unseeded it starts from the system's entropy. Main thread only.

#include <cstdint>

#include "platform/math/Math.h"

namespace ib {

class Random {
public:
    /// Restarts the sequence from `seed` (the app's --seed).
    static void SetSeed(uint64_t seed);
    /// An integer in [min, max); `min` when max <= min. Unbiased.
    static int Range(int min, int max);
    /// A float in [min, max], both ends included (either order).
    static float Range(float min, float max);
    /// A float in [0, 1], both ends included.
    static float Value();
    /// A point uniformly distributed inside the unit disc (length <= 1).
    static Vec2 InsideUnitCircle();
    /// The next raw 64-bit draw.
    static uint64_t Next();
};

}  // namespace ib
