/*
 * Joins the results of Cast's recipe functions into one list, characters first and terrain last; a
 * new recipe must be added here to appear in it.
 */
#include "Cast.h"

namespace ib::models {

std::vector<ModelAsset> Cast::All() {
    std::vector<ModelAsset> all = Gorilla();
    // The loop keeps the returned temporary vector alive, so its elements can be moved out.
    for (auto& look : HeroRobot()) all.push_back(std::move(look));
    for (auto& robot : RobotEnemies()) all.push_back(std::move(robot));
    all.push_back(Soldier());
    all.push_back(Aircraft());
    all.push_back(Motorbike());
    all.push_back(Crate());
    all.push_back(Barrel());
    // Elements of a braced list are const, so each is copied into `prop` before the move.
    for (auto prop : {Rock(), Tree(), Ring(), Ramp(), Wall(), Sandbags()}) all.push_back(std::move(prop));
    for (auto structure : {House(), TownHouse(), Warehouse(), WatchTower(), TowerBlock(), Chimney(),
                           Flagpole(), Bridge(), RockPillar(), Rampart(), RampDeck(), GatePost(), LampPost()})
        all.push_back(std::move(structure));
    for (auto& piece : Terrain()) all.push_back(std::move(piece));
    return all;
}

}  // namespace ib::models
