/*
 * Fills the level buttons from progress and stored stars, then carries a choice through two
 * chained sequences: PlayLevel records it and raises the loading screen, AdWait holds it back, and
 * LevelStart loads the scene. OnFrame draws the fill bar from the shared async handle.
 */
#include "level/LevelSelect.h"

#include <string_view>

#include "level/StarRating.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "state/GameManager.h"
#include "state/Preferences.h"

namespace ib {

void LevelSelect::OnStart() {
    Preferences& progress = Preferences::Instance();
    progress.Load();
    progress.SetLevel(10);
    FillBar->SetValue(0);
    LevelStatus();
}

void LevelSelect::LevelStatus() {
    const int open = Preferences::Instance().Level();
    for (size_t i = 0; i < LevelButtons.size(); ++i) {
        Entity& button = LevelButtons.at(i)->entity();
        // The child lookups are used unchecked, so each button has to have all four children.
        Entity& tick = *button.FindChild("Tick");
        Entity& lock = *button.FindChild("Lock");
        Entity& play = *button.FindChild("Play");
        StarRating& stars = button.FindChild("Stars")->RequireComponent<StarRating>();
        tick.SetActive(false);
        // With open at 3, buttons 0 to 2 can be played and button 3 is locked. Setting Locked to
        // false opens them all.
        if (static_cast<int>(i) >= open && Locked) {
            play.SetActive(false);
            lock.SetActive(true);
        } else {
            play.SetActive(true);
            lock.SetActive(false);
            stars.SetRating(
                static_cast<int>(world().store().GetInt(Preferences::RatingKey(static_cast<int>(i)), 0)));
        }
    }
}

void LevelSelect::OnFrame() {
    if (std::string_view(Device::platformName()) == "Android" && Input::GetKey(Key::Escape))
        Scenes::LoadScene(1);
    // From 0.9 on the bar is drawn full. async is empty until LevelStart runs and again after a
    // failed load, and then the bar is left alone.
    if (async) FillBar->SetValue(async->progress() >= 0.9f ? 1.0f : async->progress());
}

void LevelSelect::PlayLevel(int level) {
    // The first choice stands: a second button (or one after Back) in the same frame is too late.
    if (Scenes::IsChangePending() || Load_Screen->activeSelf()) return;
    GameManager& game = GameManager::Instance();
    // Both values have to be set before the scene loads, because LevelManager::OnCreate uses
    // CurrentLevel only when SessionStatus is 1.
    game.CurrentLevel = level;
    game.SessionStatus = 1;
    Load_Screen->SetActive(true);
    StartSequence(AdWait());
}

Sequence LevelSelect::AdWait() {
    co_await WaitSeconds{5};
    StartSequence(LevelStart());
}

Sequence LevelSelect::LevelStart() {
    async = Scenes::LoadSceneAsync("GamePlay");
    co_await WaitUntil{[this] { return async->isDone(); }};
    // A failed load ends the wait too. On success the loading screen is left up.
    if (!async->failed()) co_return;
    // The level scene stayed unloaded (its error is logged): back to the choice, with word of why.
    async.reset();
    // With async already dropped, OnFrame cannot refill the bar; hiding Load_Screen lets PlayLevel
    // accept a choice again.
    FillBar->SetValue(0);
    Load_Screen->SetActive(false);
    if (Load_Failed) Load_Failed->SetActive(true);
}

void LevelSelect::BackBtn() {
    Scenes::LoadScene(Scenes::ActiveIndex() - 1);
}

void LevelSelect::GameQuit() {
    Device::Quit();
}

namespace {
const bool reflected = [] {
    Reflect<LevelSelect>()
        .Field("Load_Screen", &LevelSelect::Load_Screen)
        .Field("Locked", &LevelSelect::Locked)
        .Field("LevelButtons", &LevelSelect::LevelButtons)
        .Field("FillBar", &LevelSelect::FillBar)
        .Field("Load_Failed", &LevelSelect::Load_Failed)
        .Call("PlayLevel", &LevelSelect::PlayLevel)
        .Call("BackBtn", &LevelSelect::BackBtn)
        .Call("GameQuit", &LevelSelect::GameQuit);
    return true;
}();
}  // namespace

}  // namespace ib
