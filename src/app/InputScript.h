#pragma once
// Scripted play for tests and for anyone who automates the game: JSON lines run in order, each after
// `after` seconds of real time since the previous one, or once its condition holds.
//   {"after":0.5,"do":"tap","entity":"/UI/Play"}      {"do":"wait_scene","scene":"GamePlay","timeout":10}
//   {"do":"key_down","key":"K"} / key_up               {"do":"axis","name":"Horizontal","value":1}
//   {"do":"button","name":"Gun","held":true}          {"do":"pointer_down","x":640,"y":360} / pointer_up
//   {"do":"pointer_move","x":640,"y":450}             {"do":"quit"}
//   {"do":"pad_axis","axis":0,"value":0.5}            {"do":"pad_button","button":0,"held":true}
// Pointer x and y are screen pixels from the bottom-left corner, y up; a pointer_move while down drags.
// A recording (--record) starts with {"do":"seed","seed":N} and ends each frame's input with
// {"do":"step","dt":S}: that frame then runs S seconds, whatever the clock says, so the replay takes
// the recorded steps.
// A tap presses the named button as a finger on its centre would: when a panel covers it there (or it
// is inactive or not interactable) the step fails, naming what covers it.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ib {

class World;

/// An action a script line may name, with the fields it reads (for the help text).
struct ScriptAction {
    const char* name;
    const char* fields;
};

struct ScriptCommand {
    int line = 0;        // 1-based line in the file
    double after = 0;    // [real seconds] since the previous command finished
    std::string action;  // one of Actions(); set_active switches an entity on or off (a test quietens
                         // part of a scene), screenshot writes the frame to a PNG file (in a window)
    std::string entity, scene, key, name;  // entity: also the file of a screenshot
    double timeout = 10, value = 0, x = 0, y = 0;
    bool held = false;  // the button's state; for set_active, the entity's
    int pointer = 0;    // also the gamepad axis or button of pad_axis and pad_button
};

class InputScript {
public:
    /// Every action, in the order the help lists them.
    static std::span<const ScriptAction> Actions();

    /// Parses the script's text. On error returns false with "FILE line N: what" in `error`.
    bool Parse(const std::string& file, const std::string& text, std::string& error);
    bool Load(const std::string& file, std::string& error);

    /// Runs what is due before a frame of `realDt` seconds. Returns false once the script failed
    /// (see error()); sets quit() when a quit command ran.
    bool BeforeFrame(World& world, double realDt);
    bool quit() const { return quit_; }
    bool done() const { return next_ >= commands_.size(); }
    const std::string& error() const { return error_; }
    const std::vector<ScriptCommand>& commands() const { return commands_; }
    /// The seed a recording names (its seed line), if any.
    bool hasSeed() const { return hasSeed_; }
    uint64_t seed() const { return seed_; }
    /// The time step the script gives the coming frame (a recording's step line) [seconds]; false
    /// when this frame has none (then the frame takes the clock's).
    bool TakeStep(double& dt);
    /// The commands of the last BeforeFrame that worked the game directly rather than through the
    /// input queue (tap, axis, button, set_active): a recording writes them as they are.
    const std::vector<const ScriptCommand*>& directlyRun() const { return direct_; }

private:
    bool Run(World& world, const ScriptCommand& c, bool& finished);
    std::string file_;
    std::vector<ScriptCommand> commands_;
    size_t next_ = 0;
    double waited_ = 0;  // real seconds since the previous command finished
    bool quit_ = false;
    std::string error_;
    bool hasSeed_ = false;
    uint64_t seed_ = 0;
    bool hasStep_ = false;
    double step_ = 0;
    std::vector<const ScriptCommand*> direct_;
};

}  // namespace ib
