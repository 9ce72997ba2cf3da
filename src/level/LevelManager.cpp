/*
 * Runs one level from scene load to result. OnCreate settles the level number; OnEnable and
 * OnStart then begin the level, or only put the hero at the tutorial spawn while the tutorial gate
 * is open. Objectives and GameStatus are the shared state: gameplay and the countdown change them
 * and call OnLevelCheck, which starts the OnLevelStatus sequence. GameManager carries CurrentLevel
 * and SessionStatus from one scene load to the next.
 */
#include "level/LevelManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/packages/ads/AdMediation.h"
#include "platform/packages/analytics/Analytics.h"
#include "platform/packages/minimap/Minimap.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"
#include "player/Character.h"
#include "state/GameManager.h"
#include "state/Preferences.h"
#include "tutorial/TutorialManager.h"

namespace ib {

// Current is 1-based, so level 3 reads index 2. OnCreate has to set it first: at 0 the index wraps
// to a huge value and at() throws.
Level_Data& LevelManager::CurrentData() {
    return Levels.at(static_cast<size_t>(Current - 1));
}

void LevelManager::PlaceAt(const Entity& spot) {
    PlayerMain->transform().SetPosition(spot.transform().position());
    PlayerMain->transform().SetRotation(spot.transform().rotation());
}

void LevelManager::OnCreate() {
    AdMediation::Instance().HideLargeBanner();
    GameManager& game = GameManager::Instance();
    // LevelSelect::PlayLevel and NextLevel set SessionStatus to 1 after choosing a level. With any
    // other value the scene's own StartLevel is used and the tutorial gate is closed.
    if (game.SessionStatus != 1) {
        game.CurrentLevel = StartLevel;
        TutorialManager::CloseGate();
    }
    // A level number outside the list would have nothing to play: fall back to the first level.
    if (game.CurrentLevel < 1 || game.CurrentLevel > static_cast<int>(Levels.size())) {
        Log::Warn("level " + std::to_string(game.CurrentLevel) +
                  " is not in the level list; playing level 1");
        game.CurrentLevel = 1;
    }
    // Level 1 leaves the gate as it was, so an open one can still hold the level back in OnEnable
    // and OnStart.
    if (game.CurrentLevel == 1)
        PlaceAt(*tutorialSpawn);
    else
        TutorialManager::CloseGate();
    Current = game.CurrentLevel;
}

// Each call reloads Objectives and LevelTime from the level's data and ends with the game frozen,
// so it has to come after any step that sets the time scale to 1.
void LevelManager::BeginLevel() {
    isTimerEnabled = CurrentData().isTimeBased;
    Game_Elements.Timer->SetActive(isTimerEnabled);
    SpawnPlayer();
    ActivateLevel();
    ShowInstruction();
}

void LevelManager::OnEnable() {
    if (TutorialManager::GateOpen()) {
        PlaceAt(*tutorialSpawn);
        return;
    }
    BeginLevel();
    ScheduleRepeating("RatingTimerSec", 0, 1);
    // isTimerEnabled is this level's value only once BeginLevel has run, so the countdown is
    // scheduled after it.
    if (isTimerEnabled) ScheduleRepeating("GameTimer", 0, 1);
}

void LevelManager::OnStart() {
    Time::SetScale(1);
    AudioListener::SetPaused(false);
    // A "Loose" left from the previous try would stop GameTimer from counting and make the next
    // OnLevelCheck report a defeat.
    GameManager::Instance().GameStatus.clear();
    if (TutorialManager::GateOpen()) {
        PlaceAt(*tutorialSpawn);
        return;
    }
    BeginLevel();  // freezes the game again behind the instruction and resets the level's values
    Analytics::Instance().LogDesignEvent("Level_Start_" + std::to_string(Current));
}

void LevelManager::OnFrame() {
    if (Input::GetKeyDown(Key::K)) {
        Objectives = 0;
        OnLevelCheck();
    }
    // Without a Character instance PlayerMain keeps the object set in the scene.
    if (Ref<Character> hub = Character::Instance()) PlayerMain = hub->currentController;
}

void LevelManager::SpawnPlayer() {
    // The vehicles are children of PlayerMain: choice 1 turns on child 0. Unlike the branch below,
    // this one goes on to the spawn point on level 1 too.
    if (usingBusSelection) {
        PlayerMain->child(static_cast<size_t>(chosenVehicle - 1)).SetActive(true);
    } else if (Current == 1) {
        return;  // level 1 starts where the tutorial placed the hero
    }
    PlaceAt(*CurrentData().SpawnPoint);
}

void LevelManager::ActivateLevel() {
    Level_Data& data = CurrentData();
    data.LevelObject->SetActive(true);
    // Working copies: these two count down during play while the Level_Data entry keeps its
    // starting values for the next BeginLevel.
    Objectives = data.Objective;
    LevelTime = data.LevelTime;
}

void LevelManager::ShowInstruction() {
    AudioListener::SetPaused(true);
    Game_Elements.InstructionText->text = CurrentData().Instruction;
    Game_Elements.Instruction_Panel->SetActive(true);
    Time::SetScale(0);
}

void LevelManager::HideInstruction() {
    AudioListener::SetPaused(false);
    Time::SetScale(1);
    Game_Elements.Instruction_Panel->SetActive(false);
}

// Rates first and counts afterwards. With the default limits, a tick that finds ratingTimer at 119
// still gives three stars, at 120 two, at 180 one and at 240 none.
void LevelManager::RatingTimerSec() {
    // Three stars for a level won within threeStarTime of play, two within twoStarTime, one within
    // oneStarTime, none after: each limit gives the rating its name says, so the fastest players can
    // earn every star the level selection shows.
    if (ratingTimer < threeStarTime)
        currentRating = 3;
    else if (ratingTimer < twoStarTime)
        currentRating = 2;
    else if (ratingTimer < oneStarTime)
        currentRating = 1;
    else
        currentRating = 0;
    ratingTimer += 1;
}

void LevelManager::GameTimer() {
    GameManager& game = GameManager::Instance();
    const bool playing = game.GameStatus != "Loose" && Objectives >= 1;
    // The loss below tests for exactly 0, so LevelTime has to be a whole number: 1 steps to 0 and
    // ends the level in the same tick, while 0.5 would step to -0.5 and pass it by.
    if (LevelTime >= 0 && playing) LevelTime -= 1;
    // A scene can give any float: the clock shows at most 999:59 and a NaN as zero, so the cast stays
    // defined.
    constexpr float kMostShown = 999 * 60 + 59;
    const float shown = std::isnan(LevelTime) ? 0.f : std::clamp(LevelTime, -kMostShown, kMostShown);
    int t = static_cast<int>(shown);  // toward zero
    char text[32];
    // 125 seconds are shown as "02:05".
    std::snprintf(text, sizeof text, "%02d:%02d", t / 60, t % 60);
    Game_Elements.Timer_txt->text = text;
    if (LevelTime > 0 && LevelTime <= 15) {
        Game_Elements.Timer_txt->color = Color::Red();
        SFX_Elements.CoundDownSFX->SetActive(true);
    } else if (LevelTime == 0 && game.GameStatus != "Loose" && Objectives >= 1) {
        // Set before OnLevelCheck, which reads it; it also keeps this branch from running again on
        // the next tick.
        game.GameStatus = "Loose";
        SFX_Elements.CoundDownSFX->SetActive(false);
        OnLevelCheck();
    }
}

void LevelManager::LoseLevel() {
    GameManager::Instance().GameStatus = "Loose";
    OnLevelCheck();
}

void LevelManager::CompleteObjective() {
    Objectives -= 1;
    OnLevelCheck();
}

// Callers report a change here without judging it themselves: while objectives stay open and the
// status is not "Loose", it returns before touching a sound or starting a sequence.
void LevelManager::OnLevelCheck() {
    std::string sound;
    if (Objectives <= 0)
        sound = SFX_Elements.LevelCompleteSFX;
    else if (GameManager::Instance().GameStatus == "Loose")
        sound = SFX_Elements.LevelFailedSFX;
    else
        return;
    SFX_Elements.Background_SFX->SetActive(false);
    // Has to run before PlayOneShot: it disables the audio sources found in the world, then
    // enables FXAudioSource again to carry the result sound.
    StopAllSounds();
    SFX_Elements.FXAudioSource->PlayOneShot(sound);
    StartSequence(OnLevelStatus());
}

void LevelManager::StopAllSounds() {
    allAudioSource = world().FindAll<AudioSource>();
    for (auto& source : allAudioSource)
        if (AudioSource* s = source.Get()) s->SetEnabled(false);
    SFX_Elements.FXAudioSource->SetEnabled(true);
}

// After two seconds this stops the clocks and branches on GameStatus. A loss shows its panel and
// logs; a win also advances the progress and stores the stars under a 0-based key, the one
// LevelSelect reads. Both end with time frozen, until RetryLevel or the next scene's OnStart sets
// the scale back to 1.
Sequence LevelManager::OnLevelStatus() {
    co_await WaitSeconds{2};
    CancelScheduled();
    SFX_Elements.CoundDownSFX->SetActive(false);
    if (GameManager::Instance().GameStatus == "Loose") {
        SetMinimapShown(false);
        Game_Elements.LevelFailed->SetActive(true);
        Analytics::Instance().LogDesignEvent("Level_Fail_" + std::to_string(Current));
    } else {
        UpdateLevel();
        SetMinimapShown(false);
        // The last level has its own panel because there is no further level for NextLevel to
        // load.
        if (Current == static_cast<int>(Levels.size()))
            Game_Elements.FinalComplete->SetActive(true);
        else
            Game_Elements.LevelComplete->SetActive(true);
        CancelScheduled("RatingTimerSec");
        // Written now, made permanent by the store's next flush.
        world().store().SetInt(Preferences::RatingKey(Current - 1), currentRating);
        Analytics::Instance().LogDesignEvent("Level_Complete_" + std::to_string(Current));
    }
    Time::SetScale(0);
}

// Progress moves only when the newest open level is won: with Level() at 4, winning level 4 gives
// 5, while winning level 2 again changes nothing. The last level in the list leaves it as it is.
void LevelManager::UpdateLevel() {
    Preferences& progress = Preferences::Instance();
    if (Current == progress.Level() && Current < static_cast<int>(Levels.size()))
        progress.SetLevel(progress.Level() + 1);
}

// Switches the parent of the map's entity, and does nothing if there is none. It needs a Character
// instance with a map, as neither is checked.
void LevelManager::SetMinimapShown(bool shown) {
    Entity* display = Character::Instance()->map->entity().parent();
    if (display) display->SetActive(shown);
}

// --- Pause, retry and level end -------------------------------------------------------------------

void LevelManager::PauseGame() {
    Time::SetScale(0);
    SetMinimapShown(false);
    AudioListener::SetPaused(true);
}

void LevelManager::ResumeGame() {
    AdMediation::Instance().HideLargeBanner();
    Time::SetScale(1);
    SetMinimapShown(true);
    AudioListener::SetPaused(false);
}

// A scene change already asked for in this frame wins over every later result or pause button, so
// two presses of Next in one frame go on one level, not two.
void LevelManager::RetryLevel() {
    if (Scenes::IsChangePending()) return;
    Time::SetScale(1);
    AudioListener::SetPaused(false);
    ChangeScene(Scenes::ActiveIndex());
}

void LevelManager::NextLevel() {
    if (Scenes::IsChangePending()) return;
    // Levels divisible by five go back to the menu: after level 4 comes level 5, after level 5 the
    // menu, with CurrentLevel unchanged.
    if (Current % 5 == 0) {
        MainMenu();
        return;
    }
    if (Current == static_cast<int>(Levels.size())) return;
    GameManager& game = GameManager::Instance();
    // The same scene is loaded again for the next level, so the new number travels in GameManager,
    // and SessionStatus 1 makes OnCreate keep it instead of taking StartLevel.
    game.CurrentLevel += 1;
    game.SessionStatus = 1;
    ChangeScene(Scenes::ActiveIndex());
}

void LevelManager::MainMenu() {
    if (Scenes::IsChangePending()) return;
    ChangeScene(1);
}

void LevelManager::ChangeScene(int index) {
    // A failed load leaves this scene up: its LoadFailedNotice takes the loading screen down again.
    Game_Elements.LoadingScreen->SetActive(true);
    Scenes::LoadScene(index);
}

namespace {
// Registration happens while static data is initialised. The strings are separate from the C++
// names, so "RatingTimerSec" and "GameTimer" have to keep matching the ones passed to
// ScheduleRepeating.
const bool reflected = [] {
    Reflect<LevelManager>()
        .Field("usingBusSelection", &LevelManager::usingBusSelection)
        .Field("PlayerMain", &LevelManager::PlayerMain)
        .Field("Game_Elements", &LevelManager::Game_Elements)
        .Field("SFX_Elements", &LevelManager::SFX_Elements)
        .Field("Levels", &LevelManager::Levels)
        .Field("tutorialSpawn", &LevelManager::tutorialSpawn)
        .Field("StartLevel", &LevelManager::StartLevel)
        .Field("oneStarTime", &LevelManager::oneStarTime)
        .Field("twoStarTime", &LevelManager::twoStarTime)
        .Field("threeStarTime", &LevelManager::threeStarTime)
        .Call("OnLevelCheck", &LevelManager::OnLevelCheck)
        .Call("ShowInstruction", &LevelManager::ShowInstruction)
        .Call("HideInstruction", &LevelManager::HideInstruction)
        .Call("PauseGame", &LevelManager::PauseGame)
        .Call("ResumeGame", &LevelManager::ResumeGame)
        .Call("RetryLevel", &LevelManager::RetryLevel)
        .Call("NextLevel", &LevelManager::NextLevel)
        .Call("MainMenu", &LevelManager::MainMenu)
        .Call("RatingTimerSec", &LevelManager::RatingTimerSec)
        .Call("GameTimer", &LevelManager::GameTimer);
    return true;
}();
}  // namespace

}  // namespace ib
