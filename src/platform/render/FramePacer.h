#pragma once
// When the next frame may start, for a frame cap: frames are spaced one period apart on a steady
// schedule (a late frame starts the schedule again from now instead of rushing to catch up).

#include <chrono>

namespace ib {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    /// The moment the frame after the one presented `now` may start, for a cap of `fps` frames per
    /// second [<= 0: no cap, the moment is `now`]. Frames are spaced `1 / fps` seconds apart.
    Clock::time_point Next(Clock::time_point now, int fps);

private:
    Clock::time_point next_{};
};

}  // namespace ib
