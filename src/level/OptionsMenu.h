#pragma once
// The options screen, on the main menu and on the level's pause panel: one row per option with a
// "<" and a ">" button around the value; a change applies at once and is saved. The rows are the
// children of `rows` named after the options (GameOptions::Options), each with a "Value" text.
// Its controls page has a row per action (children of `controlRows` named after the actions) with a
// "Key" and a "Pad" button: tapping one waits up to five seconds for the key or pad button to bind
// (one another action holds is refused, and `message` says which).

#include <array>
#include <string>

#include "platform/core/Behaviour.h"
#include "state/GameOptions.h"

namespace ib {

class Text;

class OptionsMenu : public Behaviour {
public:
    /// The screen's panel, shown and hidden by Show and Hide.
    Ref<Entity> panel;
    /// The parent of the option rows.
    Ref<Entity> rows;
    /// The controls page, its rows and its line of news.
    Ref<Entity> controls;
    Ref<Entity> controlRows;
    Ref<Text> message;

    void Show();
    void Hide();
    /// Steps an option: "musicVolume+" or "musicVolume-".
    void Step(const std::string& change);
    /// Every option back to its default.
    void ResetOptions();
    void ShowControls();
    void HideControls();
    /// Waits for the key (or the pad button) to bind to action `action`.
    void ListenKey(const std::string& action);
    void ListenPad(const std::string& action);
    void ResetControls();

    void OnStart() override;
    void OnFrame() override;

    /// The action waiting for a key or pad button ("" when none).
    const std::string& listening() const { return listening_; }

private:
    void Refresh();
    void Say(const std::string& text);
    void Listen(const std::string& action, bool pad);
    std::array<Ref<Text>, GameOptions::kOptionCount> values_{};
    std::string listening_;
    bool listeningPad_ = false;
    double listenUntil_ = 0;  // [unscaled seconds]
};

}  // namespace ib
