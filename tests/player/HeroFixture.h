/*
 * Assembles the hero's entity tree in a given TestWorld and hands back references to the parts
 * that tests use most. Build creates the scene objects first and the player last, because the
 * hub's fields point at the cross-hair, the map and the sliders. It takes no step, so a test can
 * still add components or change fields before the world starts them. The references point into
 * the world, which therefore has to outlive the Hero.
 */
#pragma once
// A hero hub built in code: "Player" with Character and Health, its two forms, the cross-hair under a
// canvas, both health bars, a minimap, a main camera and the shared sounds.

#include "combat/AIRobotCharacter.h"
#include "platform/audio/AudioSource.h"
#include "platform/packages/minimap/Minimap.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "player/Character.h"
#include "player/Health.h"
#include "state/SoundManager.h"
#include "support/TestWorld.h"

namespace ib::test {

struct Hero {
    TestWorld& t;
    Entity& player;
    Character& hub;
    Entity& gorilla;
    Entity& robot;
    AudioSource& locked;

    static Hero Build(TestWorld& t) {
        Screen::SetSize(1280, 720);
        Entity& cam = t.Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>();
        cam.transform().SetPosition({0, 0, -10});
        Entity& sounds = t.Create("Sounds");
        auto& sm = sounds.AddComponent<SoundManager>();
        auto& lockSource = t.Create("TargetLocked", &sounds).AddComponent<AudioSource>();
        lockSource.clip = "lock_on.wav";
        sm.TargetLocked = &lockSource;
        Entity& ui = t.Create("UI");
        ui.AddComponent<Canvas>();
        Entity& cross = t.Create("CrossHair", &ui);
        auto& health = t.Create("HealthBar", &ui).AddComponent<Slider>();
        health.maxValue = 100;
        auto& enemyBar = t.Create("EnemyHealthBar", &ui).AddComponent<Slider>();
        enemyBar.maxValue = 100;
        Entity& display = t.Create("MapDisplay", &ui);
        auto& map = t.Create("Minimap", &display).AddComponent<Minimap>();

        Entity& player = t.Create("Player");
        player.AddComponent<Health>();
        Entity& gorilla = t.Create("Gorilla", &player);
        Entity& robot = t.Create("Robot", &player);
        // Only the gorilla begins active. The robot is still listed in the hub's controllers,
        // second after the gorilla, so tests can reach a form that is switched off.
        robot.SetActive(false);
        auto& hub = player.AddComponent<Character>();
        hub.controllers = {&gorilla, &robot};
        hub.crossHiar = &cross;
        hub.map = &map;
        hub.healthSlider = &health;
        hub.enemyHealthSlider = &enemyBar;
        return Hero{t, player, hub, gorilla, robot, lockSource};
    }

    // Sets startingHealth before any step, since a Health takes its current amount from that field
    // when it starts. The enemy is created at the root of the world, not under the player.
    Entity& Enemy(const std::string& name, Vec3 at, float health = 100) {
        Entity& e = t.Create(name);
        e.transform().SetPosition(at);
        e.AddComponent<AIRobotCharacter>();
        e.AddComponent<Health>().startingHealth = health;
        return e;
    }
};

}  // namespace ib::test
