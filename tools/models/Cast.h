#pragma once
// The game's models, each a recipe of brushes or machined parts. Every look of a character is its
// own model file, since a look changes the vertex colours.

#include <vector>

#include "ModelAsset.h"

namespace ib::models {

class Cast {
public:
    // Every model the game ships, in a fixed order.
    static std::vector<ModelAsset> All();

    static std::vector<ModelAsset> Gorilla();       // both looks
    static std::vector<ModelAsset> HeroRobot();     // both looks
    static std::vector<ModelAsset> RobotEnemies();  // the enemy and the training robot
    static ModelAsset Soldier();
    static ModelAsset Aircraft();   // the propeller turns on its own joint
    static ModelAsset Motorbike();  // wheels and handlebar on their own joints
    static ModelAsset Crate();
    static ModelAsset Rock();
    static ModelAsset Tree();
    static ModelAsset Ring();
    static ModelAsset Ramp();
    static ModelAsset Wall();
    static ModelAsset Barrel();
    static ModelAsset Sandbags();
    static ModelAsset House();      // pitched roof
    static ModelAsset TownHouse();  // flat roof that can be walked
    static ModelAsset Warehouse();
    static ModelAsset WatchTower();
    static ModelAsset TowerBlock();
    static ModelAsset Chimney();
    static ModelAsset Flagpole();
    static ModelAsset Bridge();
    static ModelAsset RockPillar();
    static ModelAsset RampDeck();  // planks for a slope
    static ModelAsset Rampart();
    static ModelAsset GatePost();  // a course gate's post
    static ModelAsset LampPost();  // a length of city wall
    // Each look's field and tufts, and the block tops and cliff faces of the looks with raised blocks.
    static std::vector<ModelAsset> Terrain();
};

}  // namespace ib::models
