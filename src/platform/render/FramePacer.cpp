/*
 * Moves on from the last deadline, not from `now`, so small delays within a period do not add up
 * to drift.
 */
#include "platform/render/FramePacer.h"

namespace ib {

FramePacer::Clock::time_point FramePacer::Next(Clock::time_point now, int fps) {
    if (fps <= 0) return next_ = now;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    next_ += period;
    if (next_ < now) next_ = now;  // late: start again from now
    return next_;
}

}  // namespace ib
