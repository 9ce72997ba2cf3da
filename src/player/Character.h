#pragma once
// The hero hub on the entity "Player": owns the gorilla and robot form objects (one active at a time)
// and knows the current one; runs auto-aim twice a second, publishing an aim direction and the
// `aiming` flag, and moves the cross-hair onto the chosen enemy.

#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/RegisteredInstance.h"
#include "platform/math/Math.h"

namespace ib {

class AIRobotCharacter;
class Health;
class Minimap;
class Slider;

class Character : public RegisteredInstance<Character> {
public:
    /// [0] the gorilla form, [1] the robot form.
    std::vector<Ref<Entity>> controllers;
    /// The cross-hair; its position is in screen pixels (x, y) with depth 0.
    Ref<Entity> crossHiar;
    Ref<Minimap> map;
    Ref<Slider> healthSlider;
    Ref<Slider> enemyHealthSlider;
    int enemyDetectionDistance = 60;
    Vec3 direction{0, 0, 0};
    Ref<Health> myHealth;
    std::vector<Ref<AIRobotCharacter>> enemies;
    bool aiming = false;
    Ref<Entity> currentController;
    bool enableAutoAim = true;
    Ref<Entity> nearestEnemy;

    /// Whether the hero's health has run out: from then on no control, power or change of form acts.
    bool IsDead() const;
    /// Makes the other form current and points the minimap at it.
    void SwapController();
    /// Retakes the enemy snapshot and points the minimap at the current form again.
    void UpdateEnemiesAndMap();

    void OnCreate() override;
    /// Registers the hub as Instance() (empty until a hub started), then takes its first form.
    void OnStart() override;
    void OnFrame() override;

    /// One auto-aim pass (run by the hub's repeating timer).
    void AutoAiming();

private:
    void _DisableAutoAiming();
    void CentreCrossHair();
    void FollowWithMap();
    void ShowTargetHealth(Entity& target);

    Ref<Entity> barTarget_;  // the enemy whose health the enemy bar last showed on taking aim
};

}  // namespace ib
