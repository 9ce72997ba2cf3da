#pragma once
// The level state carried across scene loads in this run; never stored.

#include <cstdint>
#include <string>

namespace ib {

class GameManager {
public:
    /// The game's single instance, created on first use and kept for the whole run.
    static GameManager& Instance();

    /// 1-based number of the level chosen or being played.
    int32_t CurrentLevel = 1;
    /// Empty while playing; "Loose" once the level is lost.
    std::string GameStatus;
    /// 1 once a level was chosen in this run.
    int32_t SessionStatus = 0;
    std::string leaderBoardID;
    bool IsGameStart = false;

private:
    GameManager() = default;
};

}  // namespace ib
