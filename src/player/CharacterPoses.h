#pragma once
// The game's procedural poses: every pose name that the animator assets give their states (the hero's
// gorilla and robot forms, the transformation figure, the robot enemies, the foot soldiers), with the
// motion of each model part over the pose's phase. They are registered with the engine's pose table
// while the game's code loads.

namespace ib {

class CharacterPoses {
public:
    /// Registers every pose with the engine's table (runs once while the game's code loads; a
    /// second call registers the same functions again).
    static void Register();
};

}  // namespace ib
