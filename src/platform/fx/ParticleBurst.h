#pragma once
// A burst of a particle effect: `count` particles at `time` into each cycle, repeated `cycles` times
// `interval` seconds apart.

#include <cstdint>

namespace ib {

struct ParticleBurst {
    float time = 0;      // [seconds into the cycle, >= 0]
    int count = 10;      // [>= 0]
    int cycles = 1;      // [>= 1]
    float interval = 0;  // [seconds between repeats, > 0 when cycles > 1]
};

}  // namespace ib
