/*
 * Checks the procedural poses that characters are drawn with, looked up by name. One test goes
 * through the animator assets on disk and makes sure that the pose names used in their first
 * layers are registered. The others evaluate a pose at a phase of its cycle for one body part,
 * reduce the rotation to an angle in degrees, and mostly compare signs and sizes instead of exact
 * angles.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/anim/AnimatorController.h"
#include "platform/render/ProceduralPose.h"

using namespace ib;

namespace {

using P = ProceduralPose;

// An unknown name throws with the name in the message, so a misspelt pose fails its test clearly
// and a null function never reaches Evaluate.
P::Offset Pose(const char* name, float phase, P::Part part) {
    const P::Function pose = P::Find(name);
    if (!pose) throw std::runtime_error(std::string("no pose ") + name);
    return P::Evaluate(pose, phase, part);
}
// Pitch is the turn about the x axis, which swings a limb forwards and backwards.
float PitchOf(const P::Offset& o) {
    return glm::degrees(glm::pitch(o.rotation));
}
// Roll is the turn about the z axis, which moves a limb out to the side or leans the body.
float RollOf(const P::Offset& o) {
    return glm::degrees(glm::roll(o.rotation));
}

TEST(CharacterPoses, EveryStateOfEveryAnimatorIsDrawnWithARegisteredPose) {
    int states = 0;
    for (const auto& file :
         std::filesystem::directory_iterator(std::string(IB_BUILD_ASSETS_DIR) + "/animators")) {
        auto asset = AnimatorController::Load(file.path().string());
        // Procedural poses draw the first layer of models without clips: each state's, or each motion's
        // of a blend. Layers above play clips only.
        for (const AnimatorState& state : asset->layers.at(0).states) {
            ++states;
            // A blend state takes its poses from its motions, so its own pose name is not checked.
            // Without a blend the loop below has nothing to run over.
            if (state.blend.empty()) {
                EXPECT_NE(P::Find(state.pose), nullptr)
                    << file.path().filename() << ": " << state.name << " (\"" << state.pose << "\")";
            }
            for (const AnimatorMotion& motion : state.blend.motions)
                EXPECT_NE(P::Find(motion.pose), nullptr)
                    << file.path().filename() << ": " << state.name << " " << motion.clip << " (\""
                    << motion.pose << "\")";
        }
    }
    // Without this the test would also pass on a folder with no animators in it.
    EXPECT_GT(states, 20);
}

TEST(CharacterPoses, WalkSwingsLegsAgainstEachOtherAndArmsAgainstLegs) {
    const float legL = PitchOf(Pose("gorilla_walk", 0.25f, P::Part::LegL));
    const float legR = PitchOf(Pose("gorilla_walk", 0.25f, P::Part::LegR));
    const float armL = PitchOf(Pose("gorilla_walk", 0.25f, P::Part::ArmL));
    EXPECT_GT(std::fabs(legL), 10);
    EXPECT_NEAR(legL, -legR, 1e-3f);
    // A negative product means opposite signs: the left arm goes back while the left leg goes
    // forward, or the other way round.
    EXPECT_LT(legL * armL, 0);
    // Running swings wider than walking; a crossfade lands in between.
    const float runL = PitchOf(Pose("gorilla_run", 0.25f, P::Part::LegL));
    EXPECT_GT(std::fabs(runL), std::fabs(legL));
    const float half =
        PitchOf(P::Blend(P::Find("gorilla_walk"), 0.25f, P::Find("gorilla_run"), 0.25f, 0.5f, P::Part::LegL));
    EXPECT_GT(std::fabs(half), std::fabs(legL));
    EXPECT_LT(std::fabs(half), std::fabs(runL));
}

TEST(CharacterPoses, StepsBackAndSidewaysMoveTheLegsTheWayTheFormTravels) {
    for (const char* form : {"gorilla", "robot"}) {
        SCOPED_TRACE(form);
        const std::string back = std::string(form) + "_walk_back";
        const std::string left = std::string(form) + "_strafe_left";
        const std::string right = std::string(form) + "_strafe_right";
        // Backwards: the walk's leg swing in reverse.
        EXPECT_NEAR(PitchOf(Pose(back.c_str(), 0.25f, P::Part::LegL)),
                    -PitchOf(Pose(back.c_str(), 0.75f, P::Part::LegL)), 1e-3f);
        // The gorilla's walk is the forward reference for both forms, so the robot's step back is
        // compared with it as well.
        EXPECT_LT(PitchOf(Pose(back.c_str(), 0.25f, P::Part::LegL)) *
                      PitchOf(Pose("gorilla_walk", 0.25f, P::Part::LegL)),
                  0);
        // Sideways: the legs swing out to the side (not forward), and each side leans its own way.
        EXPECT_GT(std::fabs(RollOf(Pose(left.c_str(), 0.25f, P::Part::LegL))), 10);
        EXPECT_NEAR(PitchOf(Pose(left.c_str(), 0.25f, P::Part::LegL)), 0, 1e-3f);
        // Taken at half the cycle; opposite signs show that the two strafes lean to opposite
        // sides.
        EXPECT_LT(RollOf(Pose(left.c_str(), 0.5f, P::Part::Body)) *
                      RollOf(Pose(right.c_str(), 0.5f, P::Part::Body)),
                  0);
    }
    // The robot keeps its arms on the target while it steps.
    EXPECT_LT(PitchOf(Pose("robot_strafe_left", 0.3f, P::Part::ArmR)), -60);
}

TEST(CharacterPoses, DeathLaysTheRootDown) {
    for (const char* death : {"gorilla_die", "robot_die", "trooper_death"}) {
        SCOPED_TRACE(death);
        EXPECT_NEAR(Math::Angle(Pose(death, 0, P::Part::Root).rotation, Math::Identity()), 0, 1e-3f);
        // The angle to the identity has no direction, so this asks for a quarter turn by the end
        // but leaves open which way the body falls.
        EXPECT_NEAR(Math::Angle(Pose(death, 1, P::Part::Root).rotation, Math::Identity()), 90, 1e-2f);
    }
}

}  // namespace
