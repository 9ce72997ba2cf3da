/*
 * Runs a character motor in small test worlds and compares the distances, angles and animator
 * values that come out with figures worked out from its speeds. Hero builds the floor and the
 * character, with or without a rigid body, and turns world positions into a speed or a yaw. A test
 * sets plain fields on the motor, gives it an input or an aim, steps the world and measures; the
 * input stays in force over the steps that follow. Settling steps come before a measurement, since
 * a body needs time to rest on the floor and a free move first turns toward its direction. Two
 * parameterised suites hold the speed and turn tables, and the remaining tests cover locking, the
 * input frame and animators.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/packages/thirdperson/ThirdPersonMotor.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestWorld.h"

namespace ib {
namespace {

// Fifty steps make one second, so a turn rate of 90°/s advances 1.8° per step and a speed of 4 m/s
// advances 0.08 m.
constexpr double kStep = 0.02;

// A hero standing on a floor: a dynamic capsule body with its origin at the feet.
struct Hero {
    // Must stay the first member: members are initialised in declaration order, and the entity
    // references below are created from it. It is also destroyed last.
    test::TestWorld t;
    Entity& floor = t.Create("Floor");
    Entity& hero = t.Create("Hero");
    ThirdPersonMotor* motor = nullptr;
    Rigidbody* body = nullptr;

    // Without a body the hero has no collider either, and `body` stays null, so the motor has to
    // move the transform itself.
    explicit Hero(bool withBody = true) {
        // A box 1 thick centred at -0.5 puts its top face at y = 0, the height the feet are
        // checked against.
        floor.transform().SetPosition(Vec3(0, -0.5f, 0));
        floor.AddComponent<BoxCollider>().size = Vec3(200, 1, 200);
        if (withBody) {
            auto& capsule = hero.AddComponent<CapsuleCollider>();
            // Centre 1 and height 2 make the capsule span y 0 to 2, which is what puts the
            // entity's origin at the feet.
            capsule.center = Vec3(0, 1, 0);
            capsule.radius = 0.4f;
            capsule.height = 2;
            body = &hero.AddComponent<Rigidbody>();
            body->mass = 80;
            // Contacts could tip the capsule about x or z. Yaw stays unfrozen because the motor
            // turns the hero about y.
            body->freezeRotationX = body->freezeRotationZ = true;
        }
        motor = &hero.AddComponent<ThirdPersonMotor>();
    }
    Vec3 Position() const { return hero.transform().position(); }
    // Horizontal speed over `seconds` of holding the input [m/s].
    float MeasureSpeed(float seconds) {
        // Measures the straight line between start and end, so a path that bends during the
        // measurement reads as slower than the hero really was.
        const Vec3 from = Position();
        // Rounded rather than truncated: a quotient that lands just under a whole number would
        // otherwise lose a step. The result is divided by `seconds`, so pass a multiple of kStep.
        t.Step(kStep, static_cast<int>(std::lround(seconds / kStep)));
        const Vec3 d = Position() - from;
        return std::hypot(d.x, d.z) / seconds;
    }
    float Yaw() const {
        const Vec3 f = hero.transform().forward();
        // x before z makes +z yaw 0 and +x yaw 90. The range is -180 to 180, so expected values
        // near a half turn could flip sign.
        return std::atan2(f.x, f.z) * Math::Rad2Deg;
    }
};

// The table fills these by position, and four bools in a row look alike: walking, sprinting,
// strafing, crouching.
struct SpeedCase {
    const char* name;
    bool body;
    bool walking, sprinting, strafing, crouching;
    Vec2 input;
    float expected;  // with the motor's default-style speeds below
};

class MotorSpeeds : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(MotorSpeeds, MovesAtTheModeSpeedTimesTheInputLength) {
    const SpeedCase c = GetParam();
    Hero h(c.body);
    ThirdPersonMotor& m = *h.motor;
    // The seven speeds differ from one another by at least 0.5, while the widest tolerance is 0.2
    // (7 * 0.02 + 0.06), so a motor that picks the wrong mode cannot pass by chance.
    m.freeWalkSpeed = 2;
    m.freeRunningSpeed = 4;
    m.freeSprintSpeed = 7;
    m.strafeWalkSpeed = 1.5f;
    m.strafeRunningSpeed = 3;
    m.strafeSprintSpeed = 5;
    m.crouchSpeed = 1;
    m.isWalking = c.walking;
    m.isSprinting = c.sprinting;
    m.isStrafing = c.strafing;
    m.isCrouching = c.crouching;
    h.t.Step(kStep, 25);  // settle on the floor
    m.SetInput(c.input);
    h.t.Step(kStep, 5);  // first steps turn toward the move
    // Floor friction takes a small fixed share of each step's speed back.
    EXPECT_NEAR(h.MeasureSpeed(1), c.expected, c.expected * 0.02f + 0.06f);
    // Height and grounding are checked for the body alone, as the other hero has no collider to
    // rest on the floor.
    if (c.body) {
        EXPECT_NEAR(h.Position().y, 0, 0.05f) << "gravity still holds the body on the floor";
        EXPECT_TRUE(m.isGrounded());
    }
    EXPECT_EQ(h.t.Errors(), 0u);
}

// The input's length scales the speed but is capped at 1: half a stick gives 0.5 * 4 = 2, while
// {3, 4} has length 5 and still gives 4, not 20. With both crouching and sprinting set, the crouch
// speed of 1 is expected.
INSTANTIATE_TEST_SUITE_P(
    Modes, MotorSpeeds,
    ::testing::Values(SpeedCase{"Walk", true, true, false, false, false, {0, 1}, 2},
                      SpeedCase{"Run", true, false, false, false, false, {0, 1}, 4},
                      SpeedCase{"Sprint", true, false, true, false, false, {0, 1}, 7},
                      SpeedCase{"HalfStickRun", true, false, false, false, false, {0.5f, 0}, 2},
                      SpeedCase{"LongInputIsCut", true, false, false, false, false, {3, 4}, 4},
                      SpeedCase{"StrafeWalk", true, true, false, true, false, {1, 0}, 1.5f},
                      SpeedCase{"StrafeSprint", true, false, true, true, false, {0, -1}, 5},
                      SpeedCase{"CrouchBeatsSprint", true, false, true, false, true, {0, 1}, 1},
                      SpeedCase{"NoBodyMovesTheTransform", false, false, true, false, false, {0, 1}, 7}),
    [](const ::testing::TestParamInfo<SpeedCase>& p) { return std::string(p.param.name); });

TEST(ThirdPersonMotor, SpeedChangedDuringPlayIsUsedAtOnce) {
    Hero h;
    h.t.Step(kStep, 25);
    h.motor->SetInput(Vec2(0, 1));
    h.t.Step(kStep, 5);
    // Expects the motor's own running speed of 4.5, as the test has set none.
    EXPECT_NEAR(h.MeasureSpeed(0.5f), 4.5f, 0.15f);
    h.motor->freeRunningSpeed *= 2;  // a "run" power
    // One step is all the motor gets to pick up the new value, so a speed cached at start or eased
    // in slowly would miss the 9 m/s.
    h.t.Step(kStep);
    EXPECT_NEAR(h.MeasureSpeed(0.5f), 9.0f, 0.3f);
}

TEST(ThirdPersonMotor, LockedItNeitherMovesNorTurns) {
    for (bool withBody : {true, false}) {
        SCOPED_TRACE(withBody ? "body" : "transform");
        Hero h(withBody);
        h.t.Step(kStep, 25);
        h.motor->SetInput(Vec2(0, 1));
        h.t.Step(kStep, 10);  // already running when the lock comes
        h.motor->lockMovement = true;
        // Lets the lock take hold before the reference position is read, so leftover motion does
        // not count as drift.
        h.t.Step(kStep, 2);
        const Vec3 at = h.Position();
        // Both a new input and a new aim arrive under the lock. Either would change the yaw if it
        // got through, and the yaw is still 0 because the earlier run was straight along +z.
        h.motor->SetInput(Vec2(1, 0));
        h.motor->RotateToTarget(Vec3(-10, 0, 0));
        h.t.Step(kStep, 50);
        EXPECT_NEAR(glm::distance(h.Position(), at), 0, 0.01f);
        EXPECT_NEAR(h.Yaw(), 0, 0.1f);
        EXPECT_EQ(h.motor->moveVelocity(), Vec3(0));

        // No new input is given here: the one set during the lock takes effect after release. Ten
        // steps at 4.5 m/s cover up to 0.9 m, well over the 0.3 asked for.
        h.motor->lockMovement = false;
        h.t.Step(kStep, 10);
        EXPECT_GT(glm::distance(h.Position(), at), 0.3f) << "moves again once unlocked";
    }
}

TEST(ThirdPersonMotor, InputIsRelativeToTheInputFrameYaw) {
    Hero h(false);
    Entity& cam = h.t.Create("Camera");
    cam.transform().SetEulerAngles(Vec3(30, 90, 0));  // looking down and to +x
    // Yaw 90 turns a forward input into +x, so one second at 4.5 m/s ends at x = 4.5. If the 30°
    // pitch counted too, x would reach only about 3.9 and y would drop by about 2.25.
    h.motor->inputFrame = Ref<Entity>(cam);
    h.motor->SetInput(Vec2(0, 1));
    h.t.Step(kStep, 50);
    const Vec3 p = h.Position();
    EXPECT_NEAR(p.x, 4.5f, 0.05f);
    EXPECT_NEAR(p.z, 0, 0.01f);
    EXPECT_NEAR(p.y, 0, 1e-4f) << "the frame's pitch does not lift the move";
}

struct TurnCase {
    const char* name;
    bool body;
    Vec3 target;
    float seconds;
    float expectedYaw;
};

class RotateToTarget : public ::testing::TestWithParam<TurnCase> {};

TEST_P(RotateToTarget, TurnsTowardThePointAtTheSetRate) {
    const TurnCase c = GetParam();
    Hero h(c.body);
    // At 90°/s the expected yaw is 90 times the seconds until the target direction is reached.
    h.motor->rotationSpeed = 90;
    h.t.Step(kStep, 5);
    h.motor->RotateToTarget(c.target);
    h.t.Step(kStep, static_cast<int>(std::lround(c.seconds / kStep)));
    EXPECT_NEAR(h.Yaw(), c.expectedYaw, 0.5f);
    const Vec3 up = h.hero.transform().up();
    EXPECT_NEAR(up.y, 1, 1e-3f) << "yaw only";
}

// Targets at heights 5 and -3 check that height does not tilt the hero. Two seconds could turn
// 180°, so ending at 90 shows the turn stops on target. The point behind sits at x = 0.001 to make
// right the shorter way round; exactly behind, both ways would be equal. After one of the two
// seconds it needs, the yaw is 90.
INSTANTIATE_TEST_SUITE_P(
    Targets, RotateToTarget,
    ::testing::Values(TurnCase{"HalfWayToTheRight", true, Vec3(10, 5, 0), 0.5f, 45},
                      TurnCase{"HalfWayToTheLeft", false, Vec3(-10, -3, 0), 0.5f, -45},
                      TurnCase{"ReachesAndStops", true, Vec3(10, 0, 0), 2.0f, 90},
                      TurnCase{"BehindTakesTwoSeconds", false, Vec3(0.001f, 0, -10), 1.0f, 90}),
    [](const ::testing::TestParamInfo<TurnCase>& p) { return std::string(p.param.name); });

TEST(ThirdPersonMotor, FreeMoveFacesTheMoveAndStrafeKeepsTheFacing) {
    Hero h(false);
    h.motor->rotationSpeed = 360;
    h.motor->SetInput(Vec2(1, 0));
    h.t.Step(kStep, 10);  // 0.2 s at 360°/s: 72° of the 90
    EXPECT_NEAR(h.Yaw(), 72, 0.5f);
    // Another 72° would overshoot to 144, so this checks that the turn ends at the move's
    // direction.
    h.t.Step(kStep, 10);
    EXPECT_NEAR(h.Yaw(), 90, 0.5f);

    // With no input frame set, (0, 1) means world +z. A free move would turn the hero back to yaw
    // 0; a strafe has to travel along +z while still facing +x.
    h.motor->isStrafing = true;
    h.motor->SetInput(Vec2(0, 1));
    h.t.Step(kStep, 20);
    EXPECT_NEAR(h.Yaw(), 90, 0.5f);
    EXPECT_NEAR(h.motor->moveVelocity().z, h.motor->strafeRunningSpeed, 1e-4f);
}

TEST(ThirdPersonMotor, FeedsTheAnimatorParametersItHasAndSkipsTheRest) {
    Hero h;
    // The animator sits on a child of the hero, so the motor has to look below its own entity to
    // feed it.
    Entity& model = h.t.Create("Model", &h.hero);
    auto& anim = model.AddComponent<Animator>();
    anim.SetController(AnimatorController::Parse("hero.json", R"({
        "parameters": [ { "name": "InputMagnitude", "type": "float" },
                        { "name": "InputHorizontal", "type": "float" },
                        { "name": "IsSprinting", "type": "bool" },
                        { "name": "IsGrounded", "type": "bool" } ],
        "layers": [ { "name": "Base", "default": "Idle",
                      "states": [ { "name": "Idle", "length": 1, "loop": true } ] } ] })"));
    h.motor->isSprinting = true;
    h.motor->isStrafing = true;
    h.t.Step(kStep, 25);
    h.motor->SetInput(Vec2(1, 0));
    h.t.Step(kStep, 5);
    // A full input while sprinting is reported as 1.5, above the input's own length of 1.
    EXPECT_FLOAT_EQ(anim.GetFloat("InputMagnitude"), 1.5f);
    // Strafing keeps the hero facing +z, so an input along x is entirely sideways. A free move
    // would turn into it.
    EXPECT_NEAR(anim.GetFloat("InputHorizontal"), 1, 1e-3f);
    EXPECT_TRUE(anim.GetBool("IsSprinting"));
    EXPECT_TRUE(anim.GetBool("IsGrounded"));
    EXPECT_EQ(h.t.log.Count(LogLevel::Warn), 0u) << "missing parameters are skipped silently";
}

TEST(ThirdPersonMotor, RootMotionLeavesTheMovingToTheAnimatorAtTheModeSpeedsPace) {
    Hero h;
    auto& anim = h.hero.AddComponent<Animator>();
    anim.SetController(AnimatorController::Parse("walker.json", R"({
        "parameters": [ { "name": "InputMagnitude", "type": "float" } ],
        "layers": [ { "name": "Base", "default": "Run",
                      "states": [ { "name": "Run", "length": 1, "loop": true, "travelSpeed": 3 } ] } ] })"));
    h.motor->rootMotion = true;
    // The mode speed acts as a playback rate here: 1 plays the clip at its own travel speed of 3
    // m/s, and doubling it gives animator speed 2 and 6 m/s.
    h.motor->freeRunningSpeed = 1;
    h.motor->SetInput(Vec2(1, 0));  // ignored: the animator moves the hero along its facing (+z)
    h.t.Step(kStep, 25);
    EXPECT_NEAR(h.MeasureSpeed(0.5f), 3, 0.15f);
    EXPECT_NEAR(h.Position().x, 0, 1e-3f);
    EXPECT_EQ(anim.GetFloat("InputMagnitude"), 0) << "the motor does not feed the animator";
    h.motor->freeRunningSpeed *= 2;
    h.t.Step(kStep, 2);
    EXPECT_FLOAT_EQ(anim.speed, 2);
    EXPECT_NEAR(h.MeasureSpeed(0.5f), 6, 0.3f);
}

TEST(ThirdPersonMotor, RootMotionStillTurnsTowardAnAimUnlessLocked) {
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked" : "free");
        Hero h;
        auto& anim = h.hero.AddComponent<Animator>();
        anim.SetController(AnimatorController::Parse("runner.json", R"({
            "layers": [ { "name": "Base", "default": "Run",
                          "states": [ { "name": "Run", "length": 1, "loop": true, "travelSpeed": 2 } ] } ] })"));
        h.motor->rootMotion = true;
        h.motor->freeRunningSpeed = 1;  // the animations' own pace
        h.motor->rotationSpeed = 90;
        h.motor->lockMovement = locked;
        h.t.Step(kStep, 5);
        // Aims from the current position because the hero has already walked along z; a fixed
        // world point would no longer lie exactly at yaw 90.
        h.motor->RotateToTarget(h.Position() + Vec3(10, 0, 0));
        // Half a second at 90°/s gives 45°. The 50 steps after it could bring the total to 135°,
        // so the second check also shows the turn stopping at 90.
        h.t.Step(kStep, 25);
        EXPECT_NEAR(h.Yaw(), locked ? 0 : 45, 0.5f);
        h.t.Step(kStep, 50);
        EXPECT_NEAR(h.Yaw(), locked ? 0 : 90, 0.5f);
        // A locked hero keeps its aim pending rather than dropping it.
        EXPECT_EQ(h.motor->isRotatingToTarget(), locked) << "the aim is forgotten once reached";
        if (!locked) {
            const Vec3 from = h.Position();
            h.t.Step(kStep, 25);
            const Vec3 d = h.Position() - from;
            // Half a second at travel speed 2 and rate 1 covers 1 m, now along x instead of z.
            EXPECT_NEAR(d.x, 1, 0.1f) << "the animator's travel follows the new facing";
            EXPECT_NEAR(d.z, 0, 0.05f);
        }
    }
}

}  // namespace
}  // namespace ib
