#pragma once
// --record FILE: writes what a player does while playing as an input script that --input-script
// replays exactly. The first line holds the run's seed; then, frame by frame, the keys, pointers and
// gamepad input the frame takes in and the frame's time step ({"do":"step","dt":...}), so a replay
// runs the same frames on the same steps to the same state, windowed or headless.

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace ib {

class InputSystem;
struct ScriptCommand;

class InputRecorder {
public:
    /// Opens `file` for writing and writes the seed line. False, with the reason in `error`, when the
    /// file cannot be written.
    bool Open(const std::string& file, uint64_t seed, std::string& error);
    /// Writes the script commands that worked the game directly this frame (`direct`: taps, virtual
    /// axes and buttons), the input queued for the frame and the frame's step [seconds]; call just
    /// before the frame runs.
    void Frame(const std::vector<const ScriptCommand*>& direct, const InputSystem& input, double dt);
    /// Ends the script with a quit, flushes and closes. False when writing failed.
    bool Close();
    bool open() const { return out_.is_open(); }

private:
    std::ofstream out_;
    std::string line_;  // reused: no allocation per frame once it has grown
};

}  // namespace ib
