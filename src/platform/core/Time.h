#pragma once
// Game time: advances by the real frame time times the time scale; the fixed step is 0.02 game seconds.
// At time scale 0 no physics step, no animation and no timed wait moves.

#include <cstdint>

namespace ib {

struct Clock {
    double time = 0;          // game seconds since the world began
    double unscaledTime = 0;  // real seconds since the world began
    float delta = 0;          // this frame's game seconds (the fixed step inside physics steps)
    float unscaledDelta = 0;  // this frame's real seconds
    float timeScale = 1;
    float fixedDelta = 0.02f;
    double fixedTime = 0;  // game time of the last fixed step (within one step of time)
    double fixedAccumulator = 0;
    int64_t frame = 0;  // frames begun
    bool inFixedStep = false;
};

/// Game times closer than this [seconds] are the same instant (the sums of frame times round).
inline constexpr double kTimeEpsilon = 1e-9;

/// The game time `delay` seconds after `now`, less the rounding a delay that went through a float
/// carries (0.1f is 0.1 + 1.5e-9; a float is within 2^-24 ≈ 6e-8 of its value, twice that is
/// allowed), so that a wait lands in the frame whose time reaches its written value, whether the
/// delay came as a float or a double.
inline double DueTime(double now, double delay) {
    return now + delay * (1 - 1.2e-7);
}

/// The current world's clock.
namespace Time {
/// Game seconds of this frame [>= 0]; inside OnPhysicsStep the fixed step.
float Delta();
float UnscaledDelta();
/// Game seconds since start.
double Now();
double Unscaled();
float Scale();
/// Sets the time scale [>= 0; negatives read as 0].
void SetScale(float scale);
float FixedDelta();
int64_t FrameCount();
}  // namespace Time

}  // namespace ib
