#pragma once
// The level controller of the level scene: picks the level, places the hero, switches the level's
// content on, shows its instruction with the game frozen, runs the rating clock and the countdown,
// and decides success or failure (OnLevelCheck is the single door to a result).

#include <string>
#include <vector>

#include "level/Game_Dialogues.h"
#include "level/Level_Data.h"
#include "level/SFX_Objects.h"
#include "platform/core/SingletonPattern.h"

namespace ib {

class AudioSource;

class LevelManager : public SingletonPattern<LevelManager> {
public:
    bool usingBusSelection = false;
    /// The hero object placed at level start; from the first frame on, the hero's current form.
    Ref<Entity> PlayerMain;
    Game_Dialogues Game_Elements;
    SFX_Objects SFX_Elements;
    std::vector<Level_Data> Levels;
    Ref<Entity> tutorialSpawn;
    int Current = 0;
    bool isTimerEnabled = false;
    Ref<Entity> player;
    bool started = false;
    int StartLevel = 1;
    /// Countdown left in a timed level [seconds], taken one whole second at a time by GameTimer.
    float LevelTime = 0;
    /// Objectives still open; none left wins the level.
    int Objectives = 0;
    /// Play so far [seconds], counted once a second by RatingTimerSec against the star times.
    float ratingTimer = 0;
    /// The rating clock's limits [seconds of play]: a level won within threeStarTime earns three
    /// stars, within twoStarTime two, within oneStarTime one, later none.
    float oneStarTime = 240;
    float twoStarTime = 180;
    float threeStarTime = 120;
    /// The rating the level stores when won.
    int currentRating = 3;
    std::vector<Ref<AudioSource>> allAudioSource;

    /// The vehicle chosen for this run (1-based), for levels that use a vehicle selection.
    static inline int chosenVehicle = 1;

    /// Decides whether the level ended and, if so, plays the result sound and starts the result.
    void OnLevelCheck();
    /// The level is lost (the hero, its aircraft or its motorbike is gone): "Loose", then the check.
    void LoseLevel();
    /// One objective is done (an enemy that counts went down, the tutorial's last message): one
    /// fewer open, then the check.
    void CompleteObjective();
    void ShowInstruction();
    void HideInstruction();
    void PauseGame();
    void ResumeGame();
    void RetryLevel();
    void NextLevel();
    void MainMenu();

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnFrame() override;

    // Repeating clocks, started by name.
    void RatingTimerSec();
    void GameTimer();

private:
    void SpawnPlayer();
    void ActivateLevel();
    void StopAllSounds();
    void UpdateLevel();
    void BeginLevel();
    void PlaceAt(const Entity& spot);
    void SetMinimapShown(bool shown);
    Level_Data& CurrentData();
    Sequence OnLevelStatus();
    /// Shows the loading screen and loads list position `index` at the end of the frame.
    void ChangeScene(int index);
};

}  // namespace ib
