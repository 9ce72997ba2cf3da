/*
 * Puts a motorbike into the real level scene and checks how its end and a restart key reach the
 * level. The fixture builds the bike by hand, gives it full throttle and runs a moment so that the
 * rear wheel is already driven. Damage then goes through the health component, and the tests read
 * the outcome from the game manager, the controller, the interface and the scene loader.
 */
#include <gtest/gtest.h>

#include "level/SceneFixture.h"
#include "platform/input/InputSystem.h"
#include "platform/packages/motorbike/MotorbikeController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "player/Health.h"
#include "vehicles/MotorbikeKillHandler.h"
#include "vehicles/MyBikeCam.h"

using namespace ib;

namespace {

// Level 2 of the real level scene, playing, with a bike floating well away from its content.
class BikeInLevel : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        PlayLevel(2);

        Entity& bike = t.Create("Bike");
        bike.SetTag("Car");
        bike.transform().SetPosition({500, 50, 500});
        bike.AddComponent<BoxCollider>().size = {0.4f, 0.5f, 1.8f};
        auto& body = bike.AddComponent<Rigidbody>();
        // Without gravity the bike stays in the air, so no landing or collision can cost it
        // health.
        body.useGravity = false;
        body.mass = 200;
        controller = &bike.AddComponent<MotorbikeController>();
        controller->frontWheel = &Wheel(bike, "Front", 0.8f);
        controller->rearWheel = rear = &Wheel(bike, "Rear", -0.8f);
        health = &bike.AddComponent<Health>();
        bike.AddComponent<MotorbikeKillHandler>();
        // The throttle is never released, which is what makes the zero torque after death
        // meaningful.
        controller->SetInput(1, 0);
        Run(0.1);
    }
    WheelCollider& Wheel(Entity& bike, const char* name, float z) {
        Entity& e = t.Create(name, &bike);
        e.transform().SetLocalPosition({0, -0.2f, z});
        return e.AddComponent<WheelCollider>();
    }
    // The key is held for exactly one frame and then let go, so one call is one press.
    void Press(Key key) {
        InputSystem::Of(t.world).PressKey(key);
        t.Step(1.0 / 60);
        InputSystem::Of(t.world).ReleaseKey(key);
    }

    MotorbikeController* controller = nullptr;
    WheelCollider* rear = nullptr;
    Health* health = nullptr;
};

TEST_F(BikeInLevel, ABikeOutOfHealthStopsForGoodAndLosesTheLevel) {
    ASSERT_GT(rear->motorTorque, 0);
    health->TakeDamage(60);
    EXPECT_EQ(GameManager::Instance().GameStatus, "");
    health->TakeDamage(60);
    // The first hit of 60 leaves the game running; the second brings the damage to 120 and ends
    // it.
    EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
    EXPECT_FALSE(controller->enabled());
    EXPECT_TRUE(controller->crashed);
    Run(0.5);
    EXPECT_EQ(rear->motorTorque, 0);  // the last throttle does not drive the dead bike on
    EXPECT_FALSE(controller->enabled());
    // The failure panel is only looked for after 2.5 s in all, as it need not appear at once.
    Run(2.0);
    EXPECT_TRUE(Active("/UI/LevelFailed"));
    EXPECT_EQ(t.Errors(), 0u);
}

TEST_F(BikeInLevel, RRestartsTheSceneOnlyWithATarget) {
    auto& cam = t.Create("BikeCamera").AddComponent<MyBikeCam>();
    const int loads = scenes().loadCount();
    Press(Key::R);
    EXPECT_EQ(scenes().loadCount(), loads);
    cam.target = &controller->entity();
    Press(Key::R);
    EXPECT_EQ(scenes().loadCount(), loads + 1);
    EXPECT_EQ(scenes().activeScene(), "GamePlay");
    // The camera was made by hand and is gone after the reload, so `cam` must not be used from
    // here on.
    EXPECT_FALSE(t.world.Find("/BikeCamera"));
}

}  // namespace
