/*
 * Writes a run as JSON lines that InputScript can play back. Open puts the seed first, Frame adds
 * one group of lines per frame, and Close ends with a quit. Within a group the step line must come
 * last, because on replay it ends the frame: whatever stands before it is fed to that frame,
 * whatever follows goes to the next. Frame has to be called while the frame's input is still
 * pending, or there is nothing to write.
 */
#include "app/InputRecorder.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Key.h"

namespace ib {

namespace {
// Shortest text that reads back as the same double.
void Append(std::string& line, const char* format, double value) {
    char text[96];
    std::snprintf(text, sizeof text, format, value);
    line += text;
}
}  // namespace

bool InputRecorder::Open(const std::string& file, uint64_t seed, std::string& error) {
    out_.open(file, std::ios::binary | std::ios::trunc);
    if (!out_) {
        error = file + ": cannot be written";
        return false;
    }
    out_ << "{\"do\":\"seed\",\"seed\":" << seed << "}\n";
    return true;
}

void InputRecorder::Frame(const std::vector<const ScriptCommand*>& direct, const InputSystem& input,
                          double dt) {
    // Does nothing until Open has succeeded, so the call is harmless in a run that is not
    // recorded.
    if (!out_.is_open()) return;
    for (const ScriptCommand* c : direct) {
        // These names come from a script, so they go through the JSON library, which escapes
        // quotes and backslashes.
        nlohmann::json j{{"do", c->action}};
        if (c->action == "tap") j["entity"] = c->entity;
        if (c->action == "set_active") j.update({{"entity", c->entity}, {"active", c->held}});
        if (c->action == "axis") j.update({{"name", c->name}, {"value", c->value}});
        if (c->action == "button") j.update({{"name", c->name}, {"held", c->held}});
        out_ << j.dump() << '\n';
    }
    using Kind = InputSystem::FedInput::Kind;
    for (const InputSystem::FedInput& f : input.pending()) {
        line_.clear();
        switch (f.kind) {
            // On replay the name is read back with ParseKey, which must know every name KeyName
            // writes here, or the whole script is refused at loading.
            case Kind::KeyDown:
            case Kind::KeyUp:
                line_ += f.kind == Kind::KeyDown ? "{\"do\":\"key_down\",\"key\":\""
                                                 : "{\"do\":\"key_up\",\"key\":\"";
                // A keyboard's key as pressed (the script replays it through the same bindings).
                line_ += KeyName(static_cast<Key>(f.value > 0 ? static_cast<int>(f.value) : f.code));
                line_ += "\"}";
                break;
            case Kind::Pointer:
                line_ += f.phase == PointerPhase::Down ? "{\"do\":\"pointer_down\""
                         : f.phase == PointerPhase::Up ? "{\"do\":\"pointer_up\""
                                                       : "{\"do\":\"pointer_move\"";
                line_ += ",\"pointer\":" + std::to_string(f.code);
                // Nine significant digits are enough to read a float back exactly.
                Append(line_, ",\"x\":%.9g", static_cast<double>(f.position.x));
                Append(line_, ",\"y\":%.9g}", static_cast<double>(f.position.y));
                break;
            case Kind::Axis:
                line_ += "{\"do\":\"pad_axis\",\"axis\":" + std::to_string(f.code);
                Append(line_, ",\"value\":%.9g}", static_cast<double>(f.value));
                break;
            case Kind::Button:
                line_ += "{\"do\":\"pad_button\",\"button\":" + std::to_string(f.code);
                line_ += f.value != 0 ? ",\"held\":true}" : ",\"held\":false}";
                break;
        }
        out_ << line_ << '\n';
    }
    line_.clear();
    // The step is a double and needs 17 digits to come back bit for bit; a rounded step would let
    // the replay drift from the run. InputScript::Parse accepts only steps above 0 and up to 1.
    Append(line_, "{\"do\":\"step\",\"dt\":%.17g}", dt);
    out_ << line_ << '\n';
}

bool InputRecorder::Close() {
    if (!out_.is_open()) return true;
    out_ << "{\"do\":\"quit\"}\n";
    // Flushed before the test, so that an error in writing the last buffered lines still counts.
    // The stream keeps its error state, so a failure in an earlier frame shows up here as well.
    out_.flush();
    const bool ok = static_cast<bool>(out_);
    out_.close();
    return ok;
}

}  // namespace ib
