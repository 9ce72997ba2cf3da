/*
 * Drives an Animator through a small controller parsed from text and checks which state, blend and
 * pose each simulated frame leaves behind. A test sets parameters, steps the test world by a
 * chosen time and reads the result, so most expectations hold only for that exact sequence of
 * steps. A frame first advances the current state and then looks at transitions, so a parameter
 * set before a step shows as a new state at time 0 after it. Further tests cover travel with and
 * without a physics body, the parser's error messages, and controllers loaded by name from the
 * asset folder.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Assets.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestWorld.h"

using namespace ib;

namespace {

// Idle <-> Run on Speed, a one-shot Attack from any state on a trigger that returns at its end,
// and a non-looping Die with no way out.
const char* kController = R"({
  "parameters": [ { "name": "Speed", "type": "float" }, { "name": "Attack", "type": "trigger" },
                  { "name": "Dead", "type": "bool" }, { "name": "Combo", "type": "int", "default": 2 } ],
  "layers": [ { "name": "Base", "default": "Idle",
    "states": [ { "name": "Idle", "length": 1, "loop": true, "pose": "idle" },
                { "name": "Run", "length": 0.5, "loop": true, "travelSpeed": 4, "pose": "run" },
                { "name": "Attack", "length": 0.5, "pose": "attack" },
                { "name": "Die", "length": 0.5, "pose": "die" } ],
    "transitions": [
      { "from": "any", "to": "Die", "conditions": [ { "parameter": "Dead" } ] },
      { "from": "any", "to": "Attack", "conditions": [ { "parameter": "Attack" } ] },
      { "from": "Idle", "to": "Run", "duration": 0.5, "conditions": [ { "parameter": "Speed", "op": "greater", "value": 0.1 } ] },
      { "from": "Run", "to": "Idle", "conditions": [ { "parameter": "Speed", "op": "less", "value": 0.1 } ] },
      { "from": "Attack", "to": "Idle", "exitTime": 1 } ] } ] })";

// Gives each test a fresh world with one animator that already runs the controller above.
class AnimatorTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the world must stay declared before the reference
    // to the animator that lives in it.
    AnimatorTest() : anim(t.Create("Hero").AddComponent<Animator>()) {
        anim.SetController(AnimatorController::Parse("test.json", kController));
    }
    test::TestWorld t;
    Animator& anim;
};

// No frame has run here: setting the controller is enough to enter the default state and fill in
// the parameter defaults.
TEST_F(AnimatorTest, StartsInTheDefaultStateWithDefaultParameters) {
    EXPECT_EQ(anim.CurrentStateName(), "Idle");
    EXPECT_EQ(anim.GetInt("Combo"), 2);
    EXPECT_FALSE(anim.GetBool("Dead"));
}

// Idle to Run fades over 0.5 s. The first step only starts the fade (blend 0), the second brings
// it to 0.25 / 0.5 = 0.5, and the third completes it and makes Run the current state.
TEST_F(AnimatorTest, FloatConditionCrossfadesAndFinishes) {
    anim.SetFloat("Speed", 1);
    t.Step(0.25);  // transition starts at the end of this frame's advance
    EXPECT_EQ(anim.CurrentStateName(), "Idle");
    EXPECT_TRUE(anim.IsInTransition());
    EXPECT_EQ(anim.NextStateName(), "Run");
    EXPECT_FLOAT_EQ(anim.Pose().blend, 0);
    t.Step(0.25);
    EXPECT_FLOAT_EQ(anim.Pose().blend, 0.5f);
    EXPECT_EQ(anim.Pose().nextPose, "run");
    t.Step(0.25);
    EXPECT_EQ(anim.CurrentStateName(), "Run");
    EXPECT_FALSE(anim.IsInTransition());
    // A looping state's normalised time is not wrapped at 1, so a full cycle reads 1 and not 0.
    EXPECT_FLOAT_EQ(anim.NormalizedTime(), 1.0f);  // 0.5 s into a 0.5-s state, carried over from the fade

    // Run to Idle has no duration in the controller, so one step switches outright, and Idle
    // starts at 0 instead of inheriting time.
    anim.SetFloat("Speed", 0);
    t.Step(0.25);
    EXPECT_EQ(anim.CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(anim.NormalizedTime(), 0);
}

// The first step enters Attack at time 0. The next two each add 0.25 / 0.5 = 0.5, so the exit time
// of 1 is reached on the third step and not before.
TEST_F(AnimatorTest, TriggerFiresOnceAndExitTimeReturns) {
    anim.SetTrigger("Attack");
    t.Step(0.25);
    EXPECT_EQ(anim.CurrentStateName(), "Attack");
    EXPECT_FALSE(anim.GetBool("Attack")) << "the transition consumes its trigger";
    t.Step(0.25);  // 0.25 of 0.5 s: not yet at the exit time
    EXPECT_EQ(anim.CurrentStateName(), "Attack");
    EXPECT_FLOAT_EQ(anim.NormalizedTime(), 0.5f);
    t.Step(0.25);
    EXPECT_EQ(anim.CurrentStateName(), "Idle");
}

// Dead stays true throughout, so the any-state transition to Die keeps matching. If it could
// re-enter its own target, the time would fall back to 0 every frame.
TEST_F(AnimatorTest, NonLoopingNormalisedTimeRunsPastOneAndAnyStateDoesNotRestartIt) {
    anim.SetBool("Dead", true);
    t.Step(0.25);
    EXPECT_EQ(anim.CurrentStateName(), "Die");
    // Four steps make 1 s in a 0.5 s state, hence 2.0. The pose's phase stops at 1, which holds
    // the last frame of a state that does not loop.
    t.Step(0.25, 4);
    EXPECT_FLOAT_EQ(anim.NormalizedTime(), 2.0f);
    EXPECT_FLOAT_EQ(anim.Pose().phase, 1.0f);
}

// Play takes effect at once, without a step, even when it names the state that is already current.
TEST_F(AnimatorTest, PlayJumpsAndResetsNormalisedTime) {
    t.Step(0.25, 3);
    EXPECT_FLOAT_EQ(anim.NormalizedTime(), 0.75f);
    anim.Play("Idle");
    EXPECT_FLOAT_EQ(anim.NormalizedTime(), 0);
    // Starts a one-second fade so that the following Play has something to cut short.
    anim.CrossFade("Die", 1);
    anim.Play("Attack", 0);
    EXPECT_EQ(anim.CurrentStateName(), "Attack");
    EXPECT_FALSE(anim.IsInTransition()) << "Play ends a crossfade";
    // Unknown states, layers and parameters throw instead of being ignored, so a misspelt name
    // shows up at the call. The controller has a single layer, which puts index 3 out of range.
    EXPECT_THROW(anim.Play("Fly"), std::out_of_range);
    EXPECT_THROW(anim.Play("Idle", 3), std::out_of_range);
    EXPECT_THROW(anim.SetFloat("Sped", 1), std::out_of_range);
}

// The trigger is set while time stands still and must stay pending: it is not set again, yet it
// fires on the first step after time resumes.
TEST_F(AnimatorTest, TimeScaleZeroFreezesTimeAndTransitions) {
    t.Step(0.25);
    t.world.SetTimeScale(0);
    anim.SetTrigger("Attack");
    t.Step(0.25, 4);
    EXPECT_EQ(anim.CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(anim.NormalizedTime(), 0.25f);
    t.world.SetTimeScale(2);
    t.Step(0.25);
    EXPECT_EQ(anim.CurrentStateName(), "Attack");
}

// Run travels at 4 units a second, so 0.5 s moves 2 units and 0.25 s moves 1.
TEST_F(AnimatorTest, TravelMovesAlongForwardAndReportsTheDelta) {
    anim.transform().SetEulerAngles({0, 90, 0});  // forward is +x
    // Keeps Run's way back to Idle, which needs Speed below 0.1, from firing during the first
    // steps.
    anim.SetFloat("Speed", 1);
    anim.Play("Run");
    t.Step(0.5);
    EXPECT_NEAR(anim.transform().position().x, 2.0f, 1e-5f);
    EXPECT_NEAR(anim.travelDelta().x, 2.0f, 1e-5f);

    // With this off the animator leaves the transform alone but still reports the delta, so other
    // code can apply the movement itself.
    anim.moveTransform = false;
    t.Step(0.25);
    EXPECT_NEAR(anim.transform().position().x, 2.0f, 1e-5f);
    EXPECT_NEAR(anim.travelDelta().x, 1.0f, 1e-5f);
    anim.SetFloat("Speed", 0);
    t.Step(0.25);  // leaves Run at the end of this advance
    t.Step(0.25);
    EXPECT_EQ(anim.CurrentStateName(), "Idle");
    EXPECT_EQ(anim.travelDelta(), Vec3(0, 0, 0));
}

// With a Rigidbody on the same entity the travel shows up as the body's velocity. The unrotated
// walker faces +z, so that is the axis to read.
TEST_F(AnimatorTest, TravelDrivesARigidBodyAndStopsItWhenTheStateEnds) {
    Entity& walker = t.Create("Walker");
    walker.AddComponent<SphereCollider>();
    auto& body = walker.AddComponent<Rigidbody>();
    body.useGravity = false;
    auto& walk = walker.AddComponent<Animator>();
    walk.SetController(AnimatorController::Parse("test.json", kController));
    walk.SetFloat("Speed", 1);
    walk.Play("Run");
    t.Step(0.1, 5);
    EXPECT_NEAR(body.velocity().z, 4.0f, 1e-3f);  // the state's travel speed, through the body
    // Half a second at 4 units a second is about 2 units; the bound is loose because only clear
    // movement matters here.
    EXPECT_GT(walker.transform().position().z, 1.0f);
    // Speed must drop before Idle is played, or Idle would start fading back to Run at the end of
    // the next frame.
    walk.SetFloat("Speed", 0);
    walk.Play("Idle");
    t.Step(0.1, 2);
    EXPECT_NEAR(body.velocity().z, 0.0f, 1e-3f);
}

// One malformed controller and a piece of the message it must produce.
struct BadFile {
    const char* text;
    const char* fragment;  // path and what was expected
};

// Each text breaks one rule, and the message must carry the path to the offending value, with
// array elements given by index from 0. Only AnimatorFileError is caught, so another exception
// type fails the test too.
TEST(AnimatorControllerParse, ErrorsNameFilePathAndExpectation) {
    const BadFile cases[] = {
        {"{", "bad.json: /: expected valid JSON"},
        {R"({"layers": []})", "bad.json: /layers: expected at least one layer"},
        {R"({"layers": [{"states": [{"name": "A", "length": 0}]}]})",
         "/layers/0/states/0/length: expected a length"},
        {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]}]})",
         "/layers/0/transitions/0/to: expected the name of a state"},
        {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "any", "to": "A"}]}]})",
         "/layers/0/transitions/0: expected conditions or an exit time"},
        {R"({"parameters": [{"name": "S", "type": "float"}], "layers": [{"states": [{"name": "A"}],
            "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "S", "op": "true"}]}]}]})",
         "/layers/0/transitions/0/conditions/0/op: expected \"greater\""},
        {R"({"parameters": [{"name": "S", "type": "double"}], "layers": [{"states": [{"name": "A"}]}]})",
         "/parameters/0/type: expected \"bool\""},
    };
    for (const auto& c : cases) {
        try {
            AnimatorController::Parse("bad.json", c.text);
            ADD_FAILURE() << "parsed: " << c.text;
        } catch (const AnimatorFileError& e) {
            // The fragment may sit anywhere in the message, so a case can leave out the file name
            // or the tail.
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}

TEST(AnimatorControllerParse, HostileNumbersAndNestingAreRefusedNamingTheFile) {
    // Pastes the value unquoted into the JSON, so withDefault("int", "2.5") yields "default": 2.5
    // and broken or oversized text reaches the parser as written.
    auto withDefault = [](const std::string& type, const std::string& value) {
        return R"({"parameters": [{"name": "P", "type": ")" + type + R"(", "default": )" + value +
               R"(}], "layers": [{"states": [{"name": "A"}]}]})";
    };
    // Holds the text as a std::string because most of these inputs are put together at run time.
    struct Case {
        const char* name;
        std::string text;
        const char* fragment;
    };
    // The values sit just past or far past a limit: 2147483648 is one more than a 32-bit int
    // holds, and 1e39 exceeds the largest float, about 3.4e38. 1e400 does not even fit a double,
    // so it fails while the JSON is read and is reported at the root, not at the default's path.
    const Case cases[] = {
        {"int default beyond an int", withDefault("int", "1e300"),
         "bad.json: /parameters/0/default: expected a whole number an int holds"},
        {"int default just beyond an int", withDefault("int", "2147483648"),
         "/parameters/0/default: expected a whole number"},
        {"int default that is not whole", withDefault("int", "2.5"),
         "/parameters/0/default: expected a whole number"},
        {"float default beyond a float", withDefault("float", "1e39"),
         "/parameters/0/default: expected a number that fits a float"},
        {"number beyond a double", withDefault("float", "1e400"),
         "bad.json: /: expected valid JSON at line 1"},
        {"state length beyond a float", R"({"layers": [{"states": [{"name": "A", "length": 1e39}]}]})",
         "/layers/0/states/0/length: expected a number that fits a float"},
        {"arrays nested 100000 deep", withDefault("float", std::string(100000, '[')),
         "bad.json: /: expected arrays and objects nested at most"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            AnimatorController::Parse("bad.json", c.text);
            ADD_FAILURE() << "parsed";
        } catch (const AnimatorFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}

// Both the asset root and the controller cache are static, so they are set up before the first
// controller is named.
TEST(AnimatorAssets, LoadsTheGameAssetsAndReportsAMissingOneOnce) {
    Assets::SetRoot(IB_ASSETS_DIR);
    AnimatorController::ClearCache();
    test::TestWorld t;
    auto& gorilla = t.Create("Gorilla").AddComponent<Animator>();
    gorilla.controller = "gorilla.json";
    // Read before any step: asking for the state is enough to load the named controller.
    EXPECT_EQ(gorilla.CurrentStateName(), "Idle");
    gorilla.SetFloat("Speed", 1);
    t.Step(0.25);
    EXPECT_EQ(gorilla.NextStateName(), "Walk");
    auto& robot = t.Create("Robot").AddComponent<Animator>();
    // The name works without its extension as well.
    robot.controller = "robot";
    EXPECT_EQ(robot.layerCount(), 3);  // the body, the arms and the flinch over both
    EXPECT_EQ(robot.CurrentStateName(1), "Aim");

    auto& lost = t.Create("Lost").AddComponent<Animator>();
    lost.controller = "nope.json";
    // Three frames give the missing file three chances to be reported. The count covers the whole
    // world, so it also shows that the other two controllers loaded without an error.
    t.Step(0.25, 3);
    EXPECT_EQ(t.Errors(), 1u);
    EXPECT_TRUE(t.log.Contains("nope.json"));
    EXPECT_EQ(lost.CurrentStateName(), "");
    // The root outlives this test, so it is pointed back at the usual folder for those that
    // follow.
    Assets::SetRoot("assets");
}

}  // namespace
