/*
 * Loads a JSON-lines script and plays it into the running game. Parse checks every line up front
 * and keeps either the whole script or no commands, so Run can rely on each command having its
 * fields. BeforeFrame is called once per frame and carries out commands until one has to wait, a
 * step closes the frame, or the script quits or fails. A recorded step is then fetched with
 * TakeStep. One ScriptCommand struct serves all actions, so some of its fields mean different
 * things for different ones.
 */
#include "app/InputScript.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/ScriptTap.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Key.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneManager.h"

namespace ib {

namespace {
// Pointer 0 is the mouse, 1 and up are fingers; no screen takes more than this many touches.
constexpr int64_t kMostPointerId = 15;
using json = nlohmann::json;

// Both the check for unknown actions and the --help text use this table. A new action needs an
// entry here, a branch in Parse for its fields and one in Run for its effect; Run quietly does
// nothing for a name it has no branch for.
const ScriptAction kActions[] = {
    {"tap", "entity"},
    {"wait_scene", "scene, timeout"},
    {"key_down", "key"},
    {"key_up", "key"},
    {"axis", "name, value"},
    {"button", "name, held"},
    {"pointer_down", "x, y, pointer"},
    {"pointer_move", "x, y, pointer"},
    {"pointer_up", "x, y, pointer"},
    {"set_active", "entity, active"},
    {"screenshot", "file"},
    {"pad_axis", "axis, value"},
    {"pad_button", "button, held"},
    {"seed", "seed"},
    {"step", "dt"},
    {"quit", ""},
};
}  // namespace

std::span<const ScriptAction> InputScript::Actions() {
    return kActions;
}

bool InputScript::Load(const std::string& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file + ": cannot be read";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return Parse(file, ss.str(), error);
}

bool InputScript::Parse(const std::string& file, const std::string& text, std::string& error) {
    file_ = file;
    commands_.clear();
    hasSeed_ = false;
    hasStep_ = false;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Blank lines are counted before they are skipped, so the number in an error message
        // matches the line in an editor.
        ++number;
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // Drops the commands gathered so far, so a script with a mistake near its end is not
        // played halfway.
        auto fail = [&](const std::string& what) {
            error = file + " line " + std::to_string(number) + ": " + what;
            commands_.clear();
            return false;
        };
        json j = json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) return fail("expected a JSON object");
        ScriptCommand c;
        c.line = number;
        // Catches the type errors of get<>() for values not tested beforehand: a "timeout" given
        // as text ends up as "bad value" with its line number.
        try {
            if (!j.contains("do") || !j["do"].is_string()) return fail("expected \"do\" naming the action");
            c.action = j["do"].get<std::string>();
            bool known = false;
            for (const ScriptAction& a : kActions) known |= c.action == a.name;
            if (!known) return fail("unknown action \"" + c.action + "\"");
            if (j.contains("after")) {
                if (!j["after"].is_number() || j["after"].get<double>() < 0)
                    return fail("expected \"after\" in seconds >= 0");
                c.after = j["after"].get<double>();
            }
            auto hasText = [&](const char* key) -> bool {
                if (!j.contains(key) || !j[key].is_string()) return false;
                return true;
            };
            if (c.action == "tap") {
                if (!hasText("entity")) return fail("expected \"entity\": the path of a button");
                c.entity = j["entity"].get<std::string>();
            } else if (c.action == "screenshot") {
                if (!hasText("file")) return fail("expected \"file\": where to write the PNG");
                // The picture's file name travels in the entity field.
                c.entity = j["file"].get<std::string>();
            } else if (c.action == "set_active") {
                if (!hasText("entity") || !j.contains("active") || !j["active"].is_boolean())
                    return fail("expected \"entity\" and \"active\": true or false");
                c.entity = j["entity"].get<std::string>();
                // The held field carries the wanted active flag.
                c.held = j["active"].get<bool>();
            } else if (c.action == "wait_scene") {
                if (!hasText("scene")) return fail("expected \"scene\"");
                c.scene = j["scene"].get<std::string>();
                if (j.contains("timeout")) c.timeout = j["timeout"].get<double>();
            } else if (c.action == "key_down" || c.action == "key_up") {
                if (!hasText("key")) return fail("expected \"key\"");
                c.key = j["key"].get<std::string>();
                // Testing the name here lets Run convert it again without a check.
                if (ParseKey(c.key) == Key::None) return fail("unknown key \"" + c.key + "\"");
            } else if (c.action == "axis") {
                if (!hasText("name") || !j.contains("value") || !j["value"].is_number())
                    return fail("expected \"name\" and a numeric \"value\"");
                c.name = j["name"].get<std::string>();
                c.value = j["value"].get<double>();
            } else if (c.action == "button") {
                if (!hasText("name") || !j.contains("held") || !j["held"].is_boolean())
                    return fail("expected \"name\" and \"held\": true or false");
                c.name = j["name"].get<std::string>();
                c.held = j["held"].get<bool>();
            } else if (c.action == "pad_axis" || c.action == "pad_button") {
                const bool axis = c.action == "pad_axis";
                const char* index = axis ? "axis" : "button";
                const size_t count = axis ? kGamepadAxisCount : kGamepadButtonCount;
                // The type is tested before the range: get<int64_t>() would cut 1.5 down to 1. The
                // range then makes the narrowing to int and the later cast to the gamepad enum in
                // Run valid.
                if (!j.contains(index) || !j[index].is_number_integer() || j[index].get<int64_t>() < 0 ||
                    j[index].get<int64_t>() >= static_cast<int64_t>(count))
                    return fail(std::string("expected \"") + index + "\": a whole number below " +
                                std::to_string(count));
                // Holds the axis or button index here, not a pointer.
                c.pointer = static_cast<int>(j[index].get<int64_t>());
                if (axis && (!j.contains("value") || !j["value"].is_number()))
                    return fail("expected a numeric \"value\"");
                if (!axis && (!j.contains("held") || !j["held"].is_boolean()))
                    return fail("expected \"held\": true or false");
                if (axis) c.value = j["value"].get<double>();
                if (!axis) c.held = j["held"].get<bool>();
            } else if (c.action == "seed") {
                // The JSON parser marks a whole number as unsigned only when it has no minus sign,
                // so -1 and 1.5 are refused while the full uint64_t range is accepted.
                if (!j.contains("seed") || !j["seed"].is_number_unsigned())
                    return fail("expected \"seed\": a whole number >= 0");
                // Taken at loading and not when its turn comes, so the seed is known before the
                // first frame. With several seed lines the last one counts.
                hasSeed_ = true;
                seed_ = j["seed"].get<uint64_t>();
            } else if (c.action == "step") {
                if (!j.contains("dt") || !j["dt"].is_number() || !(j["dt"].get<double>() > 0) ||
                    j["dt"].get<double>() > 1)
                    return fail("expected \"dt\": the frame's step in seconds, above 0 and at most 1");
                // The frame's step travels in the value field.
                c.value = j["dt"].get<double>();
            } else if (c.action == "pointer_down" || c.action == "pointer_move" || c.action == "pointer_up") {
                if (!j.contains("x") || !j.contains("y") || !j["x"].is_number() || !j["y"].is_number())
                    return fail("expected numeric \"x\" and \"y\" [screen pixels, from the bottom-left]");
                c.x = j["x"].get<double>();
                c.y = j["y"].get<double>();
                if (j.contains("pointer")) {
                    // Checked before the conversion: a huge or fractional number must not reach an int.
                    const json& id = j["pointer"];
                    if (!id.is_number_integer() || id.get<int64_t>() < 0 ||
                        id.get<int64_t>() > kMostPointerId)
                        return fail("expected \"pointer\": a whole number from 0 (the mouse) to " +
                                    std::to_string(kMostPointerId));
                    c.pointer = static_cast<int>(id.get<int64_t>());
                }
            }
        } catch (const json::exception& e) {
            return fail(std::string("bad value: ") + e.what());
        }
        commands_.push_back(std::move(c));
    }
    next_ = 0;
    waited_ = 0;
    return true;
}

// Runs all commands that are due, often several in one frame: those without a delay follow each
// other at once. Returns false when a step failed, and keeps returning false from then on; true
// covers waiting, the end of the script and a quit.
bool InputScript::BeforeFrame(World& world, double realDt) {
    direct_.clear();
    if (!error_.empty()) return false;
    waited_ += realDt;
    while (next_ < commands_.size() && !quit_) {
        const ScriptCommand& c = commands_[next_];
        // The small tolerance absorbs rounding in the summed frame times: ten frames of 0.1 s add
        // up to 0.9999999999999999, which would miss an "after" of 1 by a whole frame.
        if (waited_ + 1e-9 < c.after) return true;
        // Returning here leaves the following commands to the next frame, so each recorded group
        // of input meets the frame it was recorded with.
        if (c.action == "step") {  // the frame's input is all in: this frame takes the recorded step
            hasStep_ = true;
            step_ = c.value;
            ++next_;
            waited_ = 0;
            return true;
        }
        bool finished = true;
        if (!Run(world, c, finished)) {
            // Run only says what went wrong; the file and line are put in front here.
            error_ = file_ + " line " + std::to_string(c.line) + ": " + error_;
            return false;
        }
        if (!finished) return true;  // a condition not met yet: look again next frame
        // These four act on the game without passing through the input queue, so a recorder cannot
        // find them among the pending input and gets them from this list. It points into
        // commands_, which stays unchanged while playing, and is emptied at the next call.
        if (c.action == "tap" || c.action == "axis" || c.action == "button" || c.action == "set_active")
            direct_.push_back(&c);
        ++next_;
        // Time beyond the delay is dropped, not carried over: if an "after" of 0.5 is met at 0.51
        // s, the next delay still counts from 0.
        waited_ = 0;
    }
    return true;
}

// Hands each recorded step out once. In a frame without one it returns false and leaves dt as the
// caller set it.
bool InputScript::TakeStep(double& dt) {
    if (!hasStep_) return false;
    hasStep_ = false;
    dt = step_;
    return true;
}

// Carries out one command that has passed Parse. False means failure, with the reason in error_;
// finished is cleared only by wait_scene, which is then tried again next frame.
bool InputScript::Run(World& world, const ScriptCommand& c, bool& finished) {
    InputSystem& input = InputSystem::Of(world);
    if (c.action == "quit") {
        // Ends the loop in BeforeFrame, so commands after a quit are not run.
        quit_ = true;
    } else if (c.action == "wait_scene") {
        if (SceneManager::Of(world).activeScene() == c.scene) return true;
        finished = false;
        // waited_ also contains the command's own delay, so that is taken off first: with "after"
        // 1 and "timeout" 5 the wait fails once waited_ exceeds 6 s.
        if (waited_ - c.after > c.timeout) {
            error_ = "scene \"" + c.scene + "\" not reached within " + std::to_string(c.timeout) + " s";
            return false;
        }
    } else if (c.action == "key_down") {
        input.PressPhysicalKey(ParseKey(c.key));  // as the keyboard does: through the player's bindings
    } else if (c.action == "key_up") {
        input.ReleasePhysicalKey(ParseKey(c.key));
    } else if (c.action == "axis") {
        input.virtualControls().SetAxis(c.name, static_cast<float>(c.value));
    } else if (c.action == "button") {
        input.virtualControls().SetButton(c.name, c.held);
    } else if (c.action == "pointer_down") {
        input.PointerDown(c.pointer, Vec2(c.x, c.y));
    } else if (c.action == "pointer_move") {
        input.PointerMove(c.pointer, Vec2(c.x, c.y));
    } else if (c.action == "pointer_up") {
        input.PointerUp(c.pointer, Vec2(c.x, c.y));
    } else if (c.action == "tap") {
        return ScriptTap(world, c.entity, error_);
    } else if (c.action == "pad_axis") {
        input.SetGamepadAxis(static_cast<GamepadAxis>(c.pointer), static_cast<float>(c.value));
    } else if (c.action == "pad_button") {
        input.SetGamepadButton(static_cast<GamepadButton>(c.pointer), c.held);
    } else if (c.action == "screenshot") {
        // Without a renderer the picture is skipped with a warning and the script goes on, so one
        // script can serve windowed and headless runs.
        if (Renderer* renderer = world.GetService<Renderer>())
            renderer->RequestScreenshot(c.entity);  // this frame's picture, written once it is drawn
        else
            Log::Warn("screenshot " + c.entity + ": nothing is drawn in a headless run");
    } else if (c.action == "set_active") {
        // An entity that is not found fails the script instead of being passed over, so a wrong
        // path is noticed.
        Ref<Entity> e = world.Find(c.entity);
        if (!e) {
            error_ = "set_active: no entity " + c.entity;
            return false;
        }
        e->SetActive(c.held);
    }
    return true;
}

}  // namespace ib
