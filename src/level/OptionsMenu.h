#pragma once
// The options screen, on the main menu and on the level's pause panel: one row per option with a
// "<" and a ">" button around the value; a change applies at once and is saved. The rows are the
// children of `rows` named after the options (GameOptions::Options), each with a "Value" text.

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

    void Show();
    void Hide();
    /// Steps an option: "musicVolume+" or "musicVolume-".
    void Step(const std::string& change);
    /// Every option back to its default.
    void ResetOptions();

    void OnStart() override;

private:
    void Refresh();
    std::array<Ref<Text>, GameOptions::kOptionCount> values_{};
};

}  // namespace ib
