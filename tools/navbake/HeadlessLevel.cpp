/*
 * Sets up a world with its store, a null renderer and deterministic loads before any scene is
 * read. Open loads the scene list that Enter picks from, so it comes first.
 */
#include "HeadlessLevel.h"

#include <memory>

#include "platform/render/NullRenderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/SettingsStore.h"
#include "state/GameManager.h"

namespace ib {

HeadlessLevel::HeadlessLevel() {
    world.SetStore(std::make_shared<SettingsStore>());
    world.AddService(std::make_unique<NullRenderer>());
    SceneManager::Of(world).SetDeterministicLoads(true);
}

bool HeadlessLevel::Open(std::string& error) {
    return SceneManager::Of(world).LoadList(error);
}

bool HeadlessLevel::Enter(const std::string& scene, int level, std::string& error) {
    GameManager& game = GameManager::Instance();
    // The level is chosen ahead of the load so that code run by the loading scene can already read
    // it.
    game.CurrentLevel = level;
    game.SessionStatus = 1;
    game.GameStatus.clear();
    if (!SceneManager::Of(world).LoadNow(scene, error)) return false;
    world.Step(1.0 / 60);
    return true;
}

}  // namespace ib
