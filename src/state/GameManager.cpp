#include "state/GameManager.h"

namespace ib {

GameManager& GameManager::Instance() {
    static GameManager* instance = new GameManager();  // outlives every scene
    return *instance;
}

}  // namespace ib
