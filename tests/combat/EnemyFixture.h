#pragma once
// A small level for enemy tests: the hero hub (HeroFixture) with its gorilla form as PlayerMain, a
// running level controller on its second level (two objectives), a 60 × 60 baked floor whose top is
// at y = 0, the shared sounds and a "DeathSound" object. Enemies are built by Soldier().

#include <gtest/gtest.h>

#include "combat/GunScript.h"
#include "combat/Patrol.h"
#include "level/LevelManager.h"
#include "platform/anim/Animator.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/packages/analytics/Analytics.h"
#include "platform/packages/minimap/MapIcon.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "player/HeroFixture.h"
#include "state/GameManager.h"

namespace ib::test {

class EnemyFixture : public ::testing::Test {
protected:
    static constexpr double kDt = 0.02;  // one physics step a frame

    void SetUp() override {
        Analytics::Instance().SetFile({});
        GameManager& game = GameManager::Instance();
        game.SessionStatus = 0;
        game.GameStatus.clear();

        Entity& sounds = *t.world.Find("/Sounds");
        neutralised = &t.Create("TargetNutralized", &sounds).AddComponent<AudioSource>();
        neutralised->clip = "success.wav";
        sounds.RequireComponent<SoundManager>().targetNutralized = neutralised;
        deathSound = &t.Create("DeathSound", &sounds).AddComponent<AudioSource>();
        deathSound->clip = "blast.wav";

        Entity& floor = t.Create("Floor");
        floor.SetNavigationStatic(true);
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().size = {60, 1, 60};
        t.Create("NavSurface").AddComponent<NavMeshSurface>();

        BuildLevelController();
        t.Step(kDt);  // everything starts; the instruction freezes the game
        level->HideInstruction();
        t.Step(kDt);  // from this frame on PlayerMain is the gorilla
    }

    /// An enemy as the level scene builds one, standing at `at`: Patrol, NavAgent, the enemy
    /// animator, a kinematic-under-the-agent rigid body, Health, a map icon and a trigger volume on
    /// the root; its solid body on a child; a ranged one also carries a GunScript whose muzzle flash
    /// is a child. Not started until the next frame.
    Patrol& Soldier(Vec3 at, Patrol::EnemyType type = Patrol::EnemyType::Melee,
                    std::vector<Vec3> route = {}) {
        Entity& e = t.Create("Soldier" + std::to_string(++soldiers));
        e.SetTag("Enemy");
        e.transform().SetPosition(at);
        e.AddComponent<NavAgent>();
        e.AddComponent<Animator>().controller = "enemy_soldier.json";
        Rigidbody& body = e.AddComponent<Rigidbody>();
        body.drag = 1;
        e.AddComponent<Health>();
        e.AddComponent<MapIcon>();
        auto& trigger = e.AddComponent<SphereCollider>();
        trigger.isTrigger = true;
        trigger.radius = 1.2f;
        trigger.center = {0, 1, 0};
        auto& hull = t.Create("Hull", &e).AddComponent<CapsuleCollider>();
        hull.radius = 0.4f;
        hull.center = {0, 1, 0};
        if (type == Patrol::EnemyType::Range) {
            e.AddComponent<AudioSource>();
            Entity& muzzle = t.Create("Muzzle", &e);
            muzzle.transform().SetLocalPosition({0, 1.3f, 0.6f});
            auto& flash = muzzle.AddComponent<ParticleEffect>();
            flash.playOnEnable = false;
            auto& gun = e.AddComponent<GunScript>();
            gun.MuzzleFlash = &flash;
            gun.FireSound = "shot.wav";
        }
        auto& patrol = e.AddComponent<Patrol>();
        patrol.enemytype = type;
        for (size_t i = 0; i < route.size(); ++i) {
            Entity& point = t.Create(e.name() + "Point" + std::to_string(i));
            point.transform().SetPosition(route[i]);
            patrol.points.push_back(&point);
        }
        return patrol;
    }

    Entity& Gorilla() { return hero.gorilla; }
    void PlaceHero(Vec3 at) { hero.gorilla.transform().SetPosition(at); }

    TestWorld t;
    Hero hero = Hero::Build(t);
    LevelManager* level = nullptr;
    AudioSource* neutralised = nullptr;
    AudioSource* deathSound = nullptr;
    int soldiers = 0;

private:
    void BuildLevelController() {
        Entity& ui = *t.world.Find("/UI");
        Entity& controller = t.Create("GameController");
        controller.SetTag("GameController");
        controller.SetActive(false);
        level = &controller.AddComponent<LevelManager>();
        level->StartLevel = 2;
        level->PlayerMain = &hero.gorilla;
        Entity& spawn = t.Create("Spawn");
        for (int i = 1; i <= 2; ++i) {
            Level_Data data;
            data.LevelObject = &t.Create("Level" + std::to_string(i));
            data.LevelObject->SetActive(false);
            data.SpawnPoint = &spawn;
            data.Objective = 2;
            level->Levels.push_back(data);
        }
        level->tutorialSpawn = &spawn;
        Game_Dialogues& panels = level->Game_Elements;
        panels.Timer = &t.Create("Timer", &ui);
        panels.Instruction_Panel = &t.Create("Instruction", &ui);
        panels.InstructionText = &panels.Instruction_Panel->AddComponent<Text>();
        for (Ref<Entity>* panel :
             {&panels.LevelComplete, &panels.FinalComplete, &panels.LevelFailed, &panels.LoadingScreen}) {
            *panel = &t.Create("Panel", &ui);
            (*panel)->SetActive(false);
        }
        SFX_Objects& sfx = level->SFX_Elements;
        sfx.Background_SFX = &t.Create("Music");
        sfx.FXAudioSource = &t.Create("Results").AddComponent<AudioSource>();
        sfx.LevelCompleteSFX = "success.wav";
        sfx.LevelFailedSFX = "fail.wav";
        sfx.CoundDownSFX = &t.Create("CountDown");
        controller.SetActive(true);
    }
};

}  // namespace ib::test
