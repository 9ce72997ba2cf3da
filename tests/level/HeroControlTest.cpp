/*
 * Drives the hero through the real level scene with keys, virtual buttons and taps, then reads the
 * outcome from the physics bodies, the animators, the health and the game's status. Input is held
 * while simulated time runs and is then let go, so the lengths of the runs are part of each check.
 * The fixture starts on level 2 with the robots held; the tests that go through several cases
 * build the scene anew where a case ends in death or moves the hero. Damage goes to the Player
 * entity, whose health serves both the gorilla and the robot form, while controllers and animators
 * belong to each form.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>

#include "SceneFixture.h"
#include "level/LevelManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/input/VirtualInput.h"
#include "platform/packages/thirdperson/MeleeAttack.h"
#include "platform/packages/thirdperson/MeleeHitBox.h"
#include "platform/physics/Rigidbody.h"
#include "player/Character.h"
#include "player/Health.h"
#include "player/TPSController.h"

using namespace ib;

namespace {

// The hero in the real level scene, on level 2, after the instruction was closed.
class HeroControl : public test::SceneFixture {
protected:
    // The robots are held before time runs, so none of them comes nearer or strikes while the hero
    // drops to the ground. The tests rely on the distances this leaves.
    void SetUp() override {
        SceneFixture::SetUp();
        PlayLevel(2);
        HoldRobots();
        Run(0.5);  // settle on the ground
    }
    Entity& Gorilla() { return E("/Player/Gorilla"); }
    TPSController& Controller() { return Gorilla().RequireComponent<TPSController>(); }
    Animator& Anim() { return Gorilla().RequireComponent<Animator>(); }
};

TEST_F(HeroControl, StandingStillIsGroundedWithHighDragAndNoForward) {
    EXPECT_TRUE(Controller().grounded);
    EXPECT_FLOAT_EQ(Gorilla().RequireComponent<Rigidbody>().drag, 10);
    EXPECT_FLOAT_EQ(Anim().GetFloat("forward"), 0);
    EXPECT_EQ(Controller().playerState, TPSController::State::idle);
}

TEST_F(HeroControl, WalkingUpToARobotAndPunchingIt) {
    Vec3 start = Gorilla().transform().position();
    InputSystem::Of(t.world).PressKey(Key::W);
    Run(2.6);
    InputSystem::Of(t.world).ReleaseKey(Key::W);
    // Read before another frame runs, so the animator still has the value from the last frame with
    // the key down.
    EXPECT_FLOAT_EQ(Anim().GetFloat("forward"), 1);
    Run(0.5);
    Vec3 at = Gorilla().transform().position();
    EXPECT_GT(at.z - start.z, 9.0f);  // the run state carried it forward, through its body
    EXPECT_NEAR(at.x, start.x, 0.5f);
    EXPECT_NEAR(Gorilla().transform().forward().z, 1, 0.05f);

    Health& robot = E("/Levels/Level2/Robot1").RequireComponent<Health>();
    // Held for a tenth of a second only, so that the press counts as one punch. The 0.8 seconds
    // that follow let the blow land and end before the damage is read.
    VirtualInput::SetButton("Punch", true);
    Run(0.1);
    VirtualInput::SetButton("Punch", false);
    Run(0.8);
    // One blow costs 5, though the fist meets both the robot's trigger and its solid hull.
    const float lost = robot.startingHealth - robot.CurrentHealth();
    EXPECT_EQ(lost, 5) << "hero at z " << at.z << ", robot at z " << robot.transform().position().z;
    // Shows that the damage came by way of the fist's hit box.
    EXPECT_GE(E("/Player/Gorilla/Fist").RequireComponent<MeleeHitBox>().hitCount(), 1);
}

// Punches in a row lead with alternate fists: the left, the right, then the left again.
TEST_F(HeroControl, PunchesInARowAlternateTheFists) {
    struct Blow {
        const char* state;
        std::string_view clip;
    };
    // The third blow is what proves the alternation: after left and right, a mere sequence of two
    // would not tell whether the left comes round again.
    for (const Blow& blow :
         {Blow{"Punch", "punch_l"}, Blow{"PunchRight", "punch_r"}, Blow{"Punch", "punch_l"}}) {
        SCOPED_TRACE(blow.state);
        VirtualInput::SetButton("Punch", true);
        Run(0.1);
        VirtualInput::SetButton("Punch", false);
        EXPECT_EQ(Anim().CurrentStateName(), blow.state);
        EXPECT_EQ(Anim().Pose().clip, blow.clip);
        // With the press this gives each blow 0.8 seconds. The next one must start from Idle, or
        // the state read after its press could still be that of the blow before.
        Run(0.7);  // the blow and its return to idle
        EXPECT_EQ(Anim().CurrentStateName(), "Idle");
    }
    EXPECT_EQ(Gorilla().RequireComponent<MeleeAttack>().attackCount(), 3);
}

TEST_F(HeroControl, TheHerosDeathLosesTheLevelAndStopsTheController) {
    // No frame runs between the blow and the four checks below it, so the loss, the stopped
    // controller and the death pose must all come about within the call.
    E("/Player").RequireComponent<Health>().TakeDamage(1000);
    EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
    EXPECT_FALSE(Controller().enabled());
    EXPECT_EQ(Anim().CurrentStateName(), "Death");
    Quat facing = Gorilla().transform().rotation();
    // The key would turn a living hero to the right. The facing must stay within a hundredth of a
    // degree through a full second of it.
    InputSystem::Of(t.world).PressKey(Key::D);
    Run(1.0);
    EXPECT_LT(Math::Angle(facing, Gorilla().transform().rotation()), 0.01f);
    // Brings the time since the death to 2.5 seconds, by when the failure panel has to be up.
    Run(1.5);
    EXPECT_TRUE(Active("/UI/LevelFailed"));
}

TEST_F(HeroControl, ADeadHeroNeitherFightsNorShootsNorChangesForm) {
    struct Case {
        const char* name;
        bool asRobot;
        std::function<void()> act;
    };
    // Holds the button for half a second and waits as long again, so that a blow or shot wrongly
    // set off would have time to land before the robot's health is read.
    auto hold = [&](const char* button) {
        VirtualInput::SetButton(button, true);
        Run(0.5);
        VirtualInput::SetButton(button, false);
        Run(0.5);
    };
    const Case cases[] = {
        {"punch", false, [&] { hold("Punch"); }},
        {"fire", true, [&] { hold("Gun"); }},
        {"transform", false, [&] { Tap("/UI/Controls/GorillaControls/Transform"); }},
        {"transform back", true, [&] { Tap("/UI/Controls/RobotControls/Transform"); }},
        {"rage", false, [&] { Tap("/UI/Controls/GorillaControls/Rage"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case kills the hero, so the next needs a fresh scene. This is the base class's
        // SetUp, not the one above, so the level is loaded here and the robots are not held.
        SceneFixture::SetUp();
        PlayLevel(2);
        Run(0.5);
        Entity& robot = E("/Levels/Level2/Robot1");
        // Right in front of the robot, within a blow's and a shot's reach.
        Gorilla().transform().SetPosition(robot.transform().position() - Vec3(0, 0, 2.2f));
        Run(1.0);
        if (c.asRobot) {
            Tap("/UI/Controls/GorillaControls/Transform");
            // Two seconds let the change of form finish. The assertion below stops the test if it
            // did not, since the case would otherwise try out the wrong form.
            Run(2.0);
        }
        Entity& form = E(c.asRobot ? "/Player/Robot" : "/Player/Gorilla");
        ASSERT_TRUE(form.activeSelf());
        E("/Player").RequireComponent<Health>().TakeDamage(1000);
        c.act();
        EXPECT_EQ(robot.RequireComponent<Health>().CurrentHealth(),
                  robot.RequireComponent<Health>().startingHealth)
            << "no blow or shot lands";
        EXPECT_EQ(form.RequireComponent<Animator>().CurrentStateName(), "Death");
        EXPECT_TRUE(form.activeSelf());
        // The figure shown during a change must stay hidden, which tells a refused change from one
        // that has begun and not yet ended.
        EXPECT_FALSE(E("/Player/Transformation").activeSelf());
        EXPECT_EQ(Character::Instance()->currentController.Get(), &form);
        EXPECT_LE(E("/Player").RequireComponent<Health>().CurrentHealth(), 0);
        EXPECT_EQ(E("/GameController").RequireComponent<LevelManager>().Objectives, 2);
        Run(2.1);
        EXPECT_TRUE(Active("/UI/LevelFailed"));
    }
}

TEST_F(HeroControl, AKillingHitDuringTheChangeOfFormLosesTheLevel) {
    Tap("/UI/Controls/GorillaControls/Transform");
    // Half a second falls in the middle of the change, which the other tests give two seconds to
    // finish. The assertion that follows confirms that the figure is showing when the blow comes.
    Run(0.5);
    ASSERT_TRUE(E("/Player/Transformation").activeSelf());
    E("/Player").RequireComponent<Health>().TakeDamage(1000);
    EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
    // The change ends at once: the robot it was becoming lies dead where the figure stood.
    Entity& robot = E("/Player/Robot");
    EXPECT_FALSE(E("/Player/Transformation").activeSelf());
    EXPECT_TRUE(robot.activeSelf());
    EXPECT_FALSE(robot.RequireComponent<TPSController>().enabled());
    EXPECT_EQ(robot.RequireComponent<Animator>().CurrentStateName(), "Death");
    EXPECT_EQ(Character::Instance()->currentController.Get(), &robot);
    Run(2.5);
    EXPECT_TRUE(Active("/UI/LevelFailed"));
    EXPECT_EQ(t.log.Count(LogLevel::Error), 0u);
}

TEST_F(HeroControl, WithATargetHeldTheStickMovesTheFormBackAndSidewaysWhileItFacesTheTarget) {
    struct Case {
        const char* name;
        bool asRobot;
        Key key;
        Vec3 way;          // in the form's axes when the stick is pushed: x right, z forward
        const char* clip;  // the aiming blend's clip that carries the move
    };
    const Case cases[] = {
        {"gorilla back", false, Key::S, {0, 0, -1}, "walk_back"},
        {"gorilla left", false, Key::A, {-1, 0, 0}, "strafe_l"},
        {"gorilla right", false, Key::D, {1, 0, 0}, "strafe_r"},
        {"robot back", true, Key::S, {0, 0, -1}, "walk_back"},
        {"robot left", true, Key::A, {-1, 0, 0}, "strafe_l"},
        {"robot right", true, Key::D, {1, 0, 0}, "strafe_r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneFixture::SetUp();
        PlayLevel(2);
        Run(1.5);
        if (c.asRobot) {
            Tap("/UI/Controls/GorillaControls/Transform");
            Run(2.0);
        }
        Character& hub = *Character::Instance();
        ASSERT_TRUE(hub.aiming) << "a robot 12 m ahead is held";
        Entity& form = *hub.currentController;
        const Transform& body = form.transform();
        const Vec3 start = body.position();
        // Turned into world axes once, before the move. The body keeps turning after its target,
        // so a direction taken afterwards would no longer be the one the stick was pushed in.
        const Vec3 way = body.TransformDirection(c.way);
        InputSystem::Of(t.world).PressKey(c.key);
        Run(1.0);
        const Animator& anim = form.RequireComponent<Animator>();
        EXPECT_EQ(anim.CurrentStateName(), "AimMove");
        const AnimatorPose pose = anim.Pose();
        EXPECT_EQ(pose.clip, c.clip);
        // The move's clip carries the largest share; the rest is the body turning after a target
        // that closes in.
        float carried = 0, largestOther = 0;
        // Both sides of the assignment choose the same variable, so each keeps its own maximum.
        // For walk_back 0.6, strafe_l 0.3 and idle 0.1, with walk_back wanted, carried ends at 0.6
        // and largestOther at 0.3.
        for (const AnimatorClipShare& share : pose.clips)
            (share.clip == c.clip ? carried : largestOther) =
                std::max(share.clip == c.clip ? carried : largestOther, share.weight);
        EXPECT_GT(carried, largestOther);
        EXPECT_GT(carried, 0.4f);
        InputSystem::Of(t.world).ReleaseKey(c.key);
        const Vec3 moved = body.position() - start;
        // The projection counts only the distance covered in the wanted direction; drifting
        // sideways adds nothing, and moving the opposite way makes it negative.
        EXPECT_GT(glm::dot(moved, way), 1.5f) << "moved " << moved.x << ", " << moved.z;
        ASSERT_TRUE(hub.aiming);
        Vec3 toTarget = hub.nearestEnemy->transform().position() - body.position();
        // Height is dropped from both vectors so that only the heading is compared. A dot product
        // above 0.95 means the two are less than about 18 degrees apart.
        toTarget.y = 0;
        Vec3 facing = body.forward();
        facing.y = 0;
        EXPECT_GT(glm::dot(glm::normalize(facing), glm::normalize(toTarget)), 0.95f)
            << "keeps facing the target";
    }
}

// The layer of an animator named `name` (-1 when none).
int LayerOf(const Animator& anim, const std::string& name) {
    // Searched by name so that the tests don't depend on the order of the layers in the
    // controller.
    const auto& layers = anim.controllerAsset()->layers;
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == name) return static_cast<int>(i);
    return -1;
}

// A blow that does not kill flinches the body that took it, over whatever it was doing, and each of
// the robot's shots kicks its shoulders.
TEST_F(HeroControl, BlowsFlinchTheHurtBodyAndTheRobotsShotsKick) {
    const struct {
        const char* name;
        const char* body;   // the entity whose Health takes the blow
        const char* posed;  // the entity whose animator flinches
    } cases[] = {
        {"the gorilla", "/Player", "/Player/Gorilla"},
        {"a robot enemy", "/Levels/Level2/Robot1", "/Levels/Level2/Robot1"},
    };
    // Both cases share one level, which works because a blow of 1 leaves its victim alive and the
    // flinch is over at the end of each round.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Animator& anim = E(c.posed).RequireComponent<Animator>();
        const int flinch = LayerOf(anim, "Flinch");
        // Layer 0 is the body's base layer, so the flinch has to sit above it. The same check
        // stops the test when LayerOf found nothing and returned minus 1.
        ASSERT_GE(flinch, 1);
        EXPECT_EQ(anim.CurrentStateName(flinch), "None");
        const std::string base = anim.CurrentStateName(0);
        E(c.body).RequireComponent<Health>().TakeDamage(1);
        Run(0.1);
        EXPECT_EQ(anim.CurrentStateName(flinch), "Hit");
        EXPECT_EQ(anim.Pose(flinch).clip, "hit");
        EXPECT_TRUE(anim.Pose(flinch).additive);
        EXPECT_EQ(anim.CurrentStateName(0), base) << "the flinch plays over the body's own state";
        Run(0.8);
        EXPECT_EQ(anim.CurrentStateName(flinch), "None");
    }

    Tap("/UI/Controls/GorillaControls/Transform");
    Run(2.0);
    Animator& robot = E("/Player/Robot").RequireComponent<Animator>();
    const int recoil = LayerOf(robot, "Recoil");
    ASSERT_GE(recoil, 1);
    VirtualInput::SetButton("Gun", true);
    Run(0.6);
    VirtualInput::SetButton("Gun", false);
    // Shots follow one another while the button is held, so this moment may fall within a kick or
    // in the blend between two states; either shows the layer at work.
    EXPECT_TRUE(robot.CurrentStateName(recoil) == "Shoot" || robot.IsInTransition(recoil));
    EXPECT_EQ(t.log.Count(LogLevel::Error), 0u);
}

}  // namespace
