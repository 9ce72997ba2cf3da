#pragma once
// The main menu: play, exit, more games, privacy policy; the back key shows the exit dialog.

#include <string>

#include "platform/core/Behaviour.h"

namespace ib {

class MainMenu : public Behaviour {
public:
    Ref<Entity> RateUs;
    Ref<Entity> ExitDialog;
    std::string PrivacyPolicyURL;
    std::string MoreGamesURL;

    void OnClick_Play();
    void OnClick_Exit();
    void OnClick_MoreGames();
    void OnClick_PrivacyPolicy();

    void OnStart() override;
    void OnFrame() override;
};

}  // namespace ib
