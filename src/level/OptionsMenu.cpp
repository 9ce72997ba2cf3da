#include "level/OptionsMenu.h"

#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Text.h"

namespace ib {

void OptionsMenu::OnStart() {
    GameOptions::Instance().Apply(world());
    if (!rows) return;
    const auto& options = GameOptions::Options();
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
}

void OptionsMenu::Show() {
    Refresh();
    if (panel) panel->SetActive(true);
}

void OptionsMenu::Hide() {
    if (panel) panel->SetActive(false);
}

void OptionsMenu::Step(const std::string& change) {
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
const bool reflected = [] {
    Reflect<OptionsMenu>()
        .Field("panel", &OptionsMenu::panel)
        .Field("rows", &OptionsMenu::rows)
        .Call("Show", &OptionsMenu::Show)
        .Call("Hide", &OptionsMenu::Hide)
        .Call("Step", &OptionsMenu::Step)
        .Call("ResetOptions", &OptionsMenu::ResetOptions);
    return true;
}();
}  // namespace

}  // namespace ib
