/*
 * Shows options and control bindings as rows of text and changes them through GameOptions, which
 * holds the values; the menu itself keeps the labels and the listening state. Changes end in
 * Refresh, which rewrites the labels. Rebinding works in two steps: Listen notes an action, then
 * OnFrame waits for a key or pad button until the time runs out. An empty listening_ means nothing
 * is awaited.
 */
#include "level/OptionsMenu.h"

#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Text.h"

namespace ib {

void OptionsMenu::OnStart() {
    // Comes before the check on rows, so the options take effect even where there are no rows to
    // show.
    GameOptions::Instance().Apply(world());
    if (!rows) return;
    const auto& options = GameOptions::Options();
    // values_ shares its index with Options(), and Refresh relies on that. A missing row or
    // "Value" child leaves its entry unset, and Refresh skips it.
    for (size_t i = 0; i < options.size(); ++i)
        if (Ref<Entity> row = rows->FindChild(options[i].name))
            if (Ref<Entity> value = row->FindChild("Value")) values_[i] = value->GetComponent<Text>();
    Refresh();
}

void OptionsMenu::Refresh() {
    const GameOptions& o = GameOptions::Instance();
    const auto& options = GameOptions::Options();
    for (size_t i = 0; i < options.size(); ++i)
        if (Text* t = values_[i].Get()) t->text = o.Describe(options[i].name);
    if (!controlRows) return;
    // Only on a tap or a binding: a handful of rows.
    for (const InputAction& a : o.bindings().actions()) {
        Ref<Entity> row = controlRows->FindChild(a.name);
        if (!row) continue;
        // One action waits at a time, and listeningPad_ decides which of its two labels shows the
        // prompt.
        const bool waiting = listening_ == a.name;
        if (Ref<Entity> key = row->FindChild("Key/Label"))
            if (Text* t = key->GetComponent<Text>().Get())
                t->text = waiting && !listeningPad_ ? "press a key" : KeyName(a.key);
        // The * looks at the first character of the button's name, so an empty name is shown as
        // "-".
        if (Ref<Entity> pad = row->FindChild("Pad/Label"))
            if (Text* t = pad->GetComponent<Text>().Get())
                t->text = waiting && listeningPad_         ? "press a button"
                          : *InputBindings::PadName(a.pad) ? InputBindings::PadName(a.pad)
                                                           : "-";
    }
}

void OptionsMenu::Say(const std::string& text) {
    if (Text* t = message.Get()) t->text = text;
}

void OptionsMenu::ShowControls() {
    Say("Tap a key or a pad button to change it");
    Refresh();
    if (controls) controls->SetActive(true);
}

void OptionsMenu::HideControls() {
    // Ends a wait in progress, so a key pressed after closing is not bound.
    listening_.clear();
    if (controls) controls->SetActive(false);
}

void OptionsMenu::Listen(const std::string& action, bool pad) {
    // An unknown name is refused before any state changes, so a wait already running goes on.
    if (!GameOptions::Instance().bindings().Find(action)) {
        Log::Error("options: no action \"" + action + "\"");
        return;
    }
    listening_ = action;
    listeningPad_ = pad;
    // Unscaled time lets the five seconds run out even while the game is frozen at scale 0.
    listenUntil_ = Time::Unscaled() + 5;
    Say(pad ? "Press a pad button for " + action : "Press a key for " + action);
    Refresh();
}

void OptionsMenu::ListenKey(const std::string& action) {
    Listen(action, false);
}

void OptionsMenu::ListenPad(const std::string& action) {
    Listen(action, true);
}

void OptionsMenu::ResetControls() {
    listening_.clear();
    GameOptions::Instance().ResetControls(world());
    Say("Every control is back to its default");
    Refresh();
}

void OptionsMenu::OnFrame() {
    if (listening_.empty()) return;
    if (Time::Unscaled() > listenUntil_) {
        // The message needs the action's name, so it is built before listening_ is cleared.
        Say("No change to " + listening_);
        listening_.clear();
        Refresh();
        return;
    }
    const InputSystem& input = InputSystem::Of(world());
    std::string why;
    if (!listeningPad_) {
        const Key key = input.physicalKeyDown();
        if (key == Key::None) return;
        // An empty result means the key was bound; other text is the reason it was not, and is
        // shown as it is. Either way the wait ends below.
        why = GameOptions::Instance().BindKey(world(), listening_, key);
        Say(why.empty() ? listening_ + " is now " + KeyName(key) : why);
    } else {
        // Finds the first button pressed in this frame, in enum order, so of two the lower number
        // wins. Reaching the count means none, and the wait goes on.
        size_t b = 0;
        while (b < kGamepadButtonCount && !input.GetGamepadButtonDown(static_cast<GamepadButton>(b))) ++b;
        if (b == kGamepadButtonCount) return;
        const auto button = static_cast<GamepadButton>(b);
        why = GameOptions::Instance().BindPad(world(), listening_, button);
        Say(why.empty() ? listening_ + " is now " + InputBindings::PadName(button) : why);
    }
    listening_.clear();
    Refresh();
}

void OptionsMenu::Show() {
    // Rewrites the labels before the panel appears, so it opens with current values.
    Refresh();
    if (panel) panel->SetActive(true);
}

void OptionsMenu::Hide() {
    if (panel) panel->SetActive(false);
}

void OptionsMenu::Step(const std::string& change) {
    // The last character is the direction and the rest the option's name: "name+" steps "name" by
    // 1, "name-" by -1. An empty string gets a space, which fails the sign test before substr
    // could use its size minus one.
    const char sign = change.empty() ? ' ' : change.back();
    if ((sign != '+' && sign != '-') ||
        !GameOptions::Instance().Step(world(), change.substr(0, change.size() - 1), sign == '+' ? 1 : -1)) {
        Log::Error("options: no option change \"" + change + "\"");
        return;
    }
    Refresh();
}

void OptionsMenu::ResetOptions() {
    GameOptions::Instance().ResetToDefaults(world());
    Refresh();
}

namespace {
// Registers the panel's parts and the methods reachable by name; Step, ListenKey and ListenPad are
// the ones that take a string.
const bool reflected = [] {
    Reflect<OptionsMenu>()
        .Field("panel", &OptionsMenu::panel)
        .Field("rows", &OptionsMenu::rows)
        .Call("Show", &OptionsMenu::Show)
        .Call("Hide", &OptionsMenu::Hide)
        .Call("Step", &OptionsMenu::Step)
        .Field("controls", &OptionsMenu::controls)
        .Field("controlRows", &OptionsMenu::controlRows)
        .Field("message", &OptionsMenu::message)
        .Call("ResetOptions", &OptionsMenu::ResetOptions)
        .Call("ShowControls", &OptionsMenu::ShowControls)
        .Call("HideControls", &OptionsMenu::HideControls)
        .Call("ListenKey", &OptionsMenu::ListenKey)
        .Call("ListenPad", &OptionsMenu::ListenPad)
        .Call("ResetControls", &OptionsMenu::ResetControls);
    return true;
}();
}  // namespace

}  // namespace ib
