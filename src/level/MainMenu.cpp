/*
 * Clears what a level may have left behind, then answers the menu's buttons by loading the level
 * selection, quitting or opening an address. OnStart settles both addresses, so the click handlers
 * can pass them on as they are.
 */
#include "level/MainMenu.h"

#include <string_view>

#include "platform/audio/AudioListener.h"
#include "platform/core/Config.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/packages/ads/AdMediation.h"
#include "platform/scene/SceneManager.h"
#include "state/GameOptions.h"

namespace ib {

void MainMenu::OnStart() {
    AdMediation::Instance().HideLargeBanner();
    Device::SetTargetFrameRate(GameOptions::Instance().frameCap);  // the player's cap (60 unless set)
    // A paused or finished level leaves the time scale at 0, and LevelManager::MainMenu does not
    // restore it before loading.
    Time::SetScale(1);
    AudioListener::SetPaused(false);
    // Addresses the scene leaves empty come from the project's settings.
    if (PrivacyPolicyURL.empty()) PrivacyPolicyURL = Config::GetText("privacyPolicyUrl");
    if (MoreGamesURL.empty()) MoreGamesURL = Config::GetText("moreGamesUrl");
}

void MainMenu::OnFrame() {
    // The string_view makes == compare characters, even against a plain char pointer. GetKey is
    // tested on each frame, so holding the key just activates the dialog again.
    if (std::string_view(Device::platformName()) == "Android" && Input::GetKey(Key::Escape))
        ExitDialog->SetActive(true);
}

void MainMenu::OnClick_Play() {
    Scenes::LoadScene("LevelSelect");
}
void MainMenu::OnClick_Exit() {
    Device::Quit();
}
void MainMenu::OnClick_MoreGames() {
    Device::OpenURL(MoreGamesURL);
}
void MainMenu::OnClick_PrivacyPolicy() {
    Device::OpenURL(PrivacyPolicyURL);
}

namespace {
// Registers the fields and the four click handlers by name while static data is initialised.
const bool reflected = [] {
    Reflect<MainMenu>()
        .Field("RateUs", &MainMenu::RateUs)
        .Field("ExitDialog", &MainMenu::ExitDialog)
        .Field("PrivacyPolicyURL", &MainMenu::PrivacyPolicyURL)
        .Field("MoreGamesURL", &MainMenu::MoreGamesURL)
        .Call("OnClick_Play", &MainMenu::OnClick_Play)
        .Call("OnClick_Exit", &MainMenu::OnClick_Exit)
        .Call("OnClick_MoreGames", &MainMenu::OnClick_MoreGames)
        .Call("OnClick_PrivacyPolicy", &MainMenu::OnClick_PrivacyPolicy);
    return true;
}();
}  // namespace

}  // namespace ib
