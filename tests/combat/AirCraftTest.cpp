#include <gtest/gtest.h>

#include <vector>

#include "combat/AirCraft.h"
#include "level/SceneFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/input/VirtualInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "player/Health.h"
#include "support/TestWorld.h"

using namespace ib;

namespace {

constexpr double kFrame = 0.02;  // one physics step per frame

// An aircraft floating in an empty world: no gravity, no drag, its engine sound before it.
struct Flight {
    explicit Flight(float mass = 1, Vec3 euler = {0, 0, 0}) {
        Entity& e = t.Create("Plane");
        e.transform().SetLocalEulerAngles(euler);
        e.AddComponent<BoxCollider>().size = {4, 1, 4};
        body = &e.AddComponent<Rigidbody>();
        body->mass = mass;
        body->useGravity = false;
        engine = &e.AddComponent<AudioSource>();
        engine->clip = "engine.wav";
        engine->loop = true;
        plane = &e.AddComponent<AirCraft>();
        plane->pitch = 2;
        plane->roll = 3;
        plane->speed = 5;
        t.Step(kFrame);
    }
    /// Holds the stick at (h, v) for `frames` frames; returns the nose angle after each [degrees,
    /// signed: negative is nose up].
    std::vector<float> Hold(float h, float v, int frames) {
        VirtualInput::SetAxis("Horizontal", h);
        VirtualInput::SetAxis("Vertical", v);
        std::vector<float> noses;
        for (int i = 0; i < frames; ++i) {
            t.Step(kFrame);
            noses.push_back(Nose());
        }
        return noses;
    }
    float Nose() const { return Math::DeltaAngle(0, plane->transform().localEulerAngles().x); }
    float Heading() const { return plane->transform().localEulerAngles().y; }
    float Bank() const { return Math::DeltaAngle(0, plane->transform().localEulerAngles().z); }

    test::TestWorld t;
    Rigidbody* body;
    AudioSource* engine;
    AirCraft* plane;
};

TEST(AirCraftControls, TiltWindsUpToSixtyWhileTheNoseStopsAtThirty) {
    Flight f;
    std::vector<float> up = f.Hold(0, 1, 30);
    EXPECT_NEAR(up.at(0), -2, 1e-3);
    EXPECT_NEAR(up.at(13), -28, 1e-3);
    EXPECT_NEAR(up.at(14), -30, 1e-3);  // the 15th frame reaches the limit
    EXPECT_NEAR(up.at(29), -30, 1e-3);
    f.Hold(0, 1, 5);  // tilt stays at 60

    std::vector<float> down = f.Hold(0, -1, 16);
    for (int i = 0; i < 15; ++i) EXPECT_NEAR(down.at(i), -30, 1e-3) << "frame " << i + 1;
    EXPECT_NEAR(down.at(15), -28, 1e-3);  // the 16th frame first moves it
    EXPECT_NEAR(f.Heading(), 0, 1e-3);
}

TEST(AirCraftControls, StickTurnsAndTiltsWithoutBanking) {
    struct Case {
        const char* what;
        Vec3 startEuler;
        float h, v;
        int frames;
        float nose, heading;
    };
    const Case cases[] = {
        {"right turns right", {0, 0, 0}, 1, 0, 10, 0, 30},
        {"left from a heading", {0, 90, 0}, -0.5f, 0, 4, 0, 84},
        {"left past north wraps", {0, 10, 0}, -1, 0, 5, 0, 355},
        {"up and right together", {0, 0, 0}, 1, 1, 5, -10, 15},
        {"a banked start levels its wings", {0, 40, 25}, 0, -1, 3, 6, 40},
    };
    for (const Case& c : cases) {
        Flight f(1, c.startEuler);
        f.Hold(c.h, c.v, c.frames);
        EXPECT_NEAR(f.Nose(), c.nose, 1e-3) << c.what;
        EXPECT_NEAR(f.Heading(), c.heading, 1e-3) << c.what;
        EXPECT_NEAR(f.Bank(), 0, 1e-3) << c.what;
    }
    // Stick up and right: the nose points up and to the right in the world.
    Flight f;
    f.Hold(1, 1, 5);
    const Vec3 nose = f.plane->transform().forward();
    EXPECT_GT(nose.x, 0.2f);
    EXPECT_GT(nose.y, 0.1f);
}

TEST(AirCraftControls, FrozenGameDoesNotSteer) {
    Flight f;
    Time::SetScale(0);
    f.Hold(1, 1, 10);
    EXPECT_NEAR(f.Nose(), 0, 1e-3);
    EXPECT_NEAR(f.Heading(), 0, 1e-3);
    Time::SetScale(1);
    f.Hold(1, 1, 1);
    EXPECT_NEAR(f.Nose(), -2, 1e-3);
    EXPECT_NEAR(f.Heading(), 3, 1e-3);
}

TEST(AirCraftThrust, EachHeldStepAddsSpeedAlongTheNoseWhateverTheMass) {
    for (float mass : {0.25f, 1.0f, 80.0f}) {
        Flight f(mass, {0, 90, 0});  // the nose along +x
        VirtualInput::SetButton("Shift", true);
        std::vector<float> along;
        for (int i = 0; i < 3; ++i) {
            f.t.Step(kFrame);
            along.push_back(f.body->velocity().x);
        }
        VirtualInput::SetButton("Shift", false);
        for (int i = 0; i < 2; ++i) {
            f.t.Step(kFrame);
            along.push_back(f.body->velocity().x);
        }
        // The button is read each frame after the physics steps: a press thrusts from the next
        // frame's step on, and the step after a release still thrusts once.
        const std::vector<float> expected{0, 5, 10, 15, 15};
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(along.at(i), expected.at(i), 1e-3) << "mass " << mass << ", frame " << i + 1;
        EXPECT_NEAR(f.body->velocity().y, 0, 1e-4);
        EXPECT_NEAR(f.body->velocity().z, 0, 1e-4);
    }
}

TEST(AirCraftLifecycle, EnablingStartsTheEngineSoundAndKeepsTheTilt) {
    Flight f;
    EXPECT_TRUE(f.engine->isPlaying());
    f.Hold(0, 1, 20);  // tilt 40, nose at its limit
    f.engine->Stop();
    f.plane->SetEnabled(false);
    f.plane->SetEnabled(true);
    EXPECT_TRUE(f.engine->isPlaying());
    std::vector<float> down = f.Hold(0, -1, 6);
    EXPECT_NEAR(down.at(4), -30, 1e-3);  // tilt 30: still wound up
    EXPECT_NEAR(down.at(5), -28, 1e-3);
    EXPECT_EQ(f.t.Errors(), 0u);
}

// Level 2 of the real level scene, playing, with an aircraft flying well away from its content.
class AirCraftInLevel : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        PlayLevel(2);

        Entity& e = t.Create("Aircraft");
        e.transform().SetPosition({-500, 80, -500});
        e.AddComponent<BoxCollider>().size = {4, 1, 4};
        body = &e.AddComponent<Rigidbody>();
        body->useGravity = false;
        body->drag = 1;
        e.AddComponent<AudioSource>().clip = "engine.wav";
        plane = &e.AddComponent<AirCraft>();
        plane->roll = 2;
        health = &e.AddComponent<Health>();
        Run(0.1);
    }
    void TearDown() override {
        VirtualInput::SetAxis("Horizontal", 0);
        VirtualInput::SetButton("Shift", false);
    }
    Rigidbody* body = nullptr;
    AirCraft* plane = nullptr;
    Health* health = nullptr;
};

TEST_F(AirCraftInLevel, DestroyedAircraftStopsFlyingAndLosesTheLevel) {
    VirtualInput::SetButton("Shift", true);
    VirtualInput::SetAxis("Horizontal", 1);
    Run(0.2);
    ASSERT_GT(glm::length(body->velocity()), 1);
    health->TakeDamage(health->startingHealth);
    EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
    EXPECT_FALSE(plane->enabled());

    const Quat facing = plane->transform().rotation();
    const float before = glm::length(body->velocity());
    Run(0.5);
    EXPECT_LT(glm::length(body->velocity()), before);  // no more thrust: drag slows it
    EXPECT_LT(Math::Angle(facing, plane->transform().rotation()), 0.01f);
    Run(1.6);
    EXPECT_TRUE(Active("/UI/LevelFailed"));
    EXPECT_FALSE(plane->enabled());
    EXPECT_EQ(t.Errors(), 0u);
}

}  // namespace
