#pragma once
// The level-selection screen: one button per level with its lock state and stars; a chosen level is
// recorded, then after a 5-s wait behind the loading screen the level scene loads in the background.
// When that load fails, the loading screen goes away and a message says so; the player can choose again.

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ib {

class Button;
class SceneLoad;
class Slider;

class LevelSelect : public Behaviour {
public:
    Ref<Entity> Load_Screen;
    bool Locked = true;
    /// Entry i belongs to level i + 1; each has the children "Tick", "Lock", "Play" and "Stars".
    std::vector<Ref<Button>> LevelButtons;
    std::shared_ptr<SceneLoad> async;
    Ref<Slider> FillBar;
    /// The message shown when the level scene could not be loaded.
    Ref<Entity> Load_Failed;

    /// Records `level` (1-based) as chosen and starts the wait before loading the level scene.
    void PlayLevel(int level);
    void BackBtn();
    void GameQuit();

    void OnStart() override;
    void OnFrame() override;

private:
    void LevelStatus();
    Sequence AdWait();
    Sequence LevelStart();
};

}  // namespace ib
