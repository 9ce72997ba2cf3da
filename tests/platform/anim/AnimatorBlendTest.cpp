/*
 * Checks how an animator state blends several motions placed on a plane, from the bare weights up
 * to the controller file. Two float parameters give the point on the plane, the point gives each
 * motion a weight, and the weights then scale the state's travel and its clips' shares in the
 * pose. The remaining tests feed controller text to the parser, for both the errors it must report
 * and the layer settings it must read.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorBlend.h"
#include "platform/anim/AnimatorController.h"
#include "support/TestWorld.h"

using namespace ib;

namespace {

// The aiming layout: standing in the middle, walking up, backing down, stepping left and right.
AnimatorBlend Cross() {
    AnimatorBlend b;
    b.x = 0;
    b.y = 1;
    // The last two numbers are the motion's place on the plane. The order matters: Weights writes
    // one weight per motion in this order, and the expected arrays below follow it.
    b.motions = {{"idle", "", 0, 0},
                 {"walk", "", 0, 1},
                 {"back", "", 0, -1},
                 {"left", "", -1, 0},
                 {"right", "", 1, 0}};
    return b;
}

TEST(AnimatorBlendTest, WeightsAtTheCentreTheEdgesAndTheCorners) {
    // The weights add up to 1 everywhere, even where no motion lies. The corner (1, 1) is equally
    // near walk and right, so each gets half. The point (0.5, 1) lies a quarter of the way along
    // the line from walk (0, 1) to right (1, 0), which gives 0.75 and 0.25. Beyond the outermost
    // motion, as at (0, 2), that motion keeps the full weight.
    const struct {
        const char* name;
        float x, y;
        std::array<float, 5> weights;  // idle, walk, back, left, right
    } cases[] = {
        {"centre", 0, 0, {1, 0, 0, 0, 0}},
        {"on the walk", 0, 1, {0, 1, 0, 0, 0}},
        {"on the back-pedal", 0, -1, {0, 0, 1, 0, 0}},
        {"on the left step", -1, 0, {0, 0, 0, 1, 0}},
        {"on the right step", 1, 0, {0, 0, 0, 0, 1}},
        {"half way to the walk", 0, 0.5f, {0.5f, 0.5f, 0, 0, 0}},
        {"half way to the left step", -0.5f, 0, {0.5f, 0, 0, 0.5f, 0}},
        {"forward right corner", 1, 1, {0, 0.5f, 0, 0, 0.5f}},
        {"back left corner", -1, -1, {0, 0, 0.5f, 0.5f, 0}},
        {"middle of the top edge", 0.5f, 1, {0, 0.75f, 0, 0, 0.25f}},
        {"beyond the walk", 0, 2, {0, 1, 0, 0, 0}},
    };
    const AnimatorBlend blend = Cross();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<float, 5> w{};
        blend.Weights(c.x, c.y, w);
        float sum = 0;
        for (size_t i = 0; i < w.size(); ++i) {
            EXPECT_NEAR(w[i], c.weights[i], 1e-5f) << blend.motions[i].clip;
            sum += w[i];
        }
        EXPECT_NEAR(sum, 1, 1e-5f);
    }
}

TEST(AnimatorBlendTest, AShortOutputBufferIsNeverWrittenPast) {
    // The blend has five motions but is handed room for two; the third element is a marker that
    // must keep its -1.
    std::array<float, 3> w{-1, -1, -1};
    Cross().Weights(0, 1, std::span<float>(w).first(2));
    EXPECT_EQ(w[2], -1);
}

// A blend state travels by its motions' weights and lists their clips with their shares.
TEST(AnimatorBlendTest, ABlendStateTravelsAndPosesByItsWeights) {
    test::TestWorld t;
    Animator& anim = t.Create("Hero").AddComponent<Animator>();
    anim.SetController(AnimatorController::Parse("aim.json", R"({
      "parameters": [ { "name": "turn", "type": "float" }, { "name": "forward", "type": "float" } ],
      "layers": [ { "states": [ { "name": "Aim", "length": 0.5, "loop": true,
        "blend": { "x": "turn", "y": "forward", "motions": [
          { "clip": "idle", "at": [0, 0], "length": 2 },
          { "clip": "walk", "at": [0, 1], "travelSpeed": 4 },
          { "clip": "strafe_r", "at": [1, 0], "travelSide": 2 } ] } } ] } ] })"));
    anim.SetFloat("forward", 1);
    anim.SetFloat("turn", 1);
    t.Step(0.25);
    // At (1, 1) walk and strafe_r weigh half each. In 0.25 s walk adds 4 * 0.5 * 0.25 = 0.5
    // forward, and strafe_r adds 2 * 0.5 * 0.25 = 0.25 to the side.
    EXPECT_NEAR(glm::distance(anim.travelDelta(), Vec3(0.25f, 0, 0.5f)), 0, 1e-5f);
    const AnimatorPose pose = anim.Pose();
    // Idle has no weight at this point but is still listed, so the clips keep the indexes of the
    // motions.
    ASSERT_EQ(pose.clips.size(), 3u);
    EXPECT_EQ(pose.clips[1].clip, "walk");
    EXPECT_NEAR(pose.clips[1].weight, 0.5f, 1e-5f);
    // A motion without a length of its own takes the state's 0.5 s, so 0.25 s is phase 0.5; idle,
    // with its 2 s, is at 0.25 / 2 = 0.125.
    EXPECT_NEAR(pose.clips[1].phase, 0.5f, 1e-5f);    // in step with the state
    EXPECT_NEAR(pose.clips[0].phase, 0.125f, 1e-5f);  // its own two seconds
    // The point is now (0, 1), exactly on walk. No frame is run before Pose(), so the weights come
    // from the parameters as they are at the call.
    anim.SetFloat("turn", 0);
    EXPECT_EQ(anim.Pose().clip, "walk");  // the heaviest motion names the state's clip
    EXPECT_FLOAT_EQ(anim.Pose().clips[1].weight, 1);
}

TEST(AnimatorBlendTest, MalformedBlendsNameWhatIsWrong) {
    const struct {
        const char* name;
        const char* state;
        const char* expected;
    } cases[] = {
        {"unknown parameter", R"("blend": { "x": "nope", "y": "f", "motions": [ { "at": [0, 0] } ] })",
         "/layers/0/states/0/blend/x: expected the name of a declared float parameter"},
        {"bool parameter", R"("blend": { "x": "b", "y": "f", "motions": [ { "at": [0, 0] } ] })",
         "blend/x: expected the name of a declared float parameter"},
        {"no motions", R"("blend": { "x": "f", "y": "f", "motions": [] })",
         "blend/motions: expected at least one"},
        {"one coordinate", R"("blend": { "x": "f", "y": "f", "motions": [ { "at": [0] } ] })",
         "motions/0/at: expected two numbers"},
        {"clip and blend", R"("clip": "a", "blend": { "x": "f", "y": "f", "motions": [ { "at": [0, 0] } ] })",
         "blend: expected either a clip or a blend"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is spliced into an otherwise valid file that declares a float "f" and a bool
        // "b", so the fault under test is the only one.
        const std::string text = std::string(R"({ "parameters": [ { "name": "f", "type": "float" },
            { "name": "b", "type": "bool" } ], "layers": [ { "states": [ { "name": "S", )") +
                                 c.state + "} ] } ] }";
        try {
            AnimatorController::Parse("blend.json", text);
            // Reached only if Parse did not throw. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "parsed";
        } catch (const AnimatorFileError& e) {
            // Only a part of the message is compared; that part holds the path to the faulty
            // element, which helps to find it in a large file.
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST(AnimatorBlendTest, LayersReadTheirWeightBlendingAndMask) {
    auto c = AnimatorController::Parse("layers.json", R"({ "layers": [ { "states": [ { "name": "A" } ] },
        { "weight": 0.5, "blending": "additive", "mask": [ "chest" ], "states": [ { "name": "B" } ] } ] })");
    // The first layer gives neither weight nor blending, so these are the defaults: full weight,
    // not additive.
    EXPECT_EQ(c->layers[0].weight, 1);
    EXPECT_FALSE(c->layers[0].additive);
    EXPECT_EQ(c->layers[1].weight, 0.5f);
    EXPECT_TRUE(c->layers[1].additive);
    EXPECT_EQ(c->layers[1].mask, std::vector<std::string>{"chest"});
    // One bad value at a time in a layer that is valid without it: a weight above the range, an
    // unknown blending name and a mask entry that is not a string.
    for (const char* bad : {R"("weight": 2)", R"("blending": "mix")", R"("mask": [ 3 ])"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(AnimatorController::Parse("layers.json", std::string(R"({ "layers": [ { )") + bad +
                                                                  R"(, "states": [ { "name": "A" } ] } ] })"),
                     AnimatorFileError);
    }
}

}  // namespace
