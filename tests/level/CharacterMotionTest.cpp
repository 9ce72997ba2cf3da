// The cast's clips as the game loads them, against the animators that play them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Assets.h"
#include "platform/render/ClipSampler.h"
#include "platform/render/ModelLoader.h"

using namespace ib;

namespace {

// Holds the cast's animation clips to the models and animators that use them, in two steps. One
// test reads the model files alone and asks that each listed clip has a length and really keys the
// joints it is about. The other loads the level, plays each stepping clip through one cycle, adds
// the travel its state or agent gives the body, and measures how far a planted foot or hand drifts
// over the ground. Both get models by file name and joints by node name, and must check for a null
// model or a missing node before going on.
std::shared_ptr<const Model> LoadModel(const std::string& file) {
    Assets::SetRoot(IB_BUILD_ASSETS_DIR);
    std::string error;
    auto m = ModelLoader::Shared(file, error);
    // An ASSERT cannot be used in a function that returns a value, so a failed load is only
    // recorded here and the null goes back to the caller, which has to stop on it.
    EXPECT_NE(m, nullptr) << error;
    return m;
}

// Gives the index of the first node with this name, or -1 when there is none, so check the result
// before indexing with it.
int NodeOf(const Model& m, const std::string& name) {
    for (size_t i = 0; i < m.nodes.size(); ++i)
        if (m.nodes[i].name == name) return static_cast<int>(i);
    return -1;
}

// Every clip the game plays is in its model and moves the joints it is about.
TEST(CharacterMotion, TheClipsLoadWithChannelsOnTheirJoints) {
    const struct {
        const char* model;
        const char* clip;
        std::vector<const char*> turns;  // joints the clip must rotate
        bool rootMoves;                  // whether it keys the hips' translation
    } cases[] = {
        {"gorilla.glb", "strafe_l", {"thigh_l", "shin_r", "upper_arm_l", "forearm_r"}, true},
        {"gorilla.glb", "strafe_r", {"thigh_r", "shin_l", "upper_arm_r"}, true},
        {"gorilla.glb", "walk_back", {"thigh_l", "shin_l", "forearm_l"}, true},
        {"gorilla.glb", "transform", {"hips", "upper_arm_l", "thigh_r"}, true},
        {"gorilla.glb", "rage", {"hips", "upper_arm_l", "forearm_r"}, true},
        {"gorilla.glb", "hit", {"hips", "neck"}, true},
        {"gorilla.glb", "death", {"hips", "upper_arm_r"}, true},
        {"robot.glb", "strafe_l", {"thigh_l", "shin_l", "foot_l"}, true},
        {"robot.glb", "strafe_r", {"thigh_r", "shin_r", "foot_r"}, true},
        {"robot.glb", "walk_back", {"thigh_l", "shin_r", "upper_arm_l"}, true},
        {"robot.glb", "shoot", {"chest", "upper_arm_r"}, false},
        {"robot.glb", "rage", {"chest", "upper_arm_l", "forearm_r"}, true},
        {"robot.glb", "transform", {"hips", "thigh_l", "shin_r"}, true},
        {"robot.glb", "hit", {"spine", "neck"}, true},
        {"robot.glb", "death", {"hips", "thigh_l"}, true},
        {"soldier.glb", "walk", {"thigh_l", "shin_r", "foot_l"}, true},
        {"soldier.glb", "run", {"thigh_r", "shin_l"}, true},
        {"soldier.glb", "shoot", {"chest", "upper_arm_r"}, false},
        {"soldier.glb", "hit", {"spine", "neck", "shin_l"}, true},
        {"soldier.glb", "death", {"hips", "shin_l"}, true},
        {"soldier.glb", "death_forward", {"hips", "thigh_l", "shin_r"}, true},
        {"robot_enemy.glb", "idle", {"chest", "neck"}, true},
        {"robot_enemy.glb", "run", {"thigh_l", "shin_r"}, true},
        {"robot_enemy.glb", "hit", {"spine", "neck"}, true},
        {"robot_enemy.glb", "death", {"hips", "thigh_r"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + c.clip);
        auto m = LoadModel(c.model);
        ASSERT_NE(m, nullptr);
        const AnimationClip* clip = m->FindClip(c.clip);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->duration, 0);
        // A channel counts only with more than two keys: one that merely holds a start and an end
        // value does not pass as movement.
        auto keys = [&](const char* joint, AnimationClip::Path path) {
            const int node = NodeOf(*m, joint);
            return std::any_of(clip->channels.begin(), clip->channels.end(), [&](const auto& ch) {
                return ch.node == node && ch.path == path && ch.times.size() > 2;
            });
        };
        for (const char* joint : c.turns) EXPECT_TRUE(keys(joint, AnimationClip::Path::Rotation)) << joint;
        // Compared both ways: the two "shoot" rows, marked false, fail if their clip does key the
        // hips' translation.
        EXPECT_EQ(keys("hips", AnimationClip::Path::Translation), c.rootMoves);
    }
}

// Only the sliding test needs a scene, for the size at which the level shows each model.
class CharacterMotionInLevel : public test::SceneFixture {};

// Feet do not slide: while a stepping state's travel carries the body, a planted foot (at its
// lowest) stays where it was put, with the model at the size the level shows it. Soldiers are moved
// by their navigation agent, at the patrol's walking and chasing speeds.
TEST_F(CharacterMotionInLevel, PlantedFeetHoldStillAtTheAnimatorsTravelSpeeds) {
    Load("GamePlay");
    const struct {
        const char* character;  // in the level scene
        const char* model;
        const char* animator;
        const char* state;
        const char* motion;  // the blend motion's clip, or null for the state's own clip
        float agentSpeed;    // metres per second forward when an agent moves the body, else 0
        // Only the ends named in a row are checked, so a limb left out, such as hand_l in the
        // gorilla's walk_back, may slide unnoticed.
        std::vector<const char*> ends;
    } cases[] = {
        {"/Player/Gorilla",
         "gorilla.glb",
         "hero_gorilla",
         "Run",
         nullptr,
         0,
         {"foot_l", "foot_r", "hand_l", "hand_r"}},
        {"/Player/Gorilla",
         "gorilla.glb",
         "hero_gorilla",
         "AimMove",
         "walk",
         0,
         {"foot_l", "foot_r", "hand_l", "hand_r"}},
        {"/Player/Gorilla",
         "gorilla.glb",
         "hero_gorilla",
         "AimMove",
         "walk_back",
         0,
         {"foot_l", "foot_r", "hand_r"}},
        {"/Player/Gorilla",
         "gorilla.glb",
         "hero_gorilla",
         "AimMove",
         "strafe_l",
         0,
         {"foot_l", "foot_r", "hand_l"}},
        {"/Player/Gorilla",
         "gorilla.glb",
         "hero_gorilla",
         "AimMove",
         "strafe_r",
         0,
         {"foot_l", "foot_r", "hand_r"}},
        {"/Player/Gorilla", "gorilla.glb", "gorilla", "Walk", nullptr, 0, {"foot_l", "hand_r"}},
        {"/Player/Gorilla", "gorilla.glb", "gorilla", "Run", nullptr, 0, {"foot_r", "hand_l"}},
        {"/Player/Robot", "robot.glb", "hero_robot", "Run", nullptr, 0, {"foot_l", "foot_r"}},
        {"/Player/Robot", "robot.glb", "hero_robot", "AimMove", "walk", 0, {"foot_l", "foot_r"}},
        {"/Player/Robot", "robot.glb", "hero_robot", "AimMove", "walk_back", 0, {"foot_l", "foot_r"}},
        {"/Player/Robot", "robot.glb", "hero_robot", "AimMove", "strafe_l", 0, {"foot_l", "foot_r"}},
        {"/Player/Robot", "robot.glb", "hero_robot", "AimMove", "strafe_r", 0, {"foot_l", "foot_r"}},
        {"/Levels/Level5/Robot1", "robot_enemy.glb", "robot", "Run", nullptr, 0, {"foot_l", "foot_r"}},
        {"/Levels/Level5/Soldier1",
         "soldier.glb",
         "enemy_soldier",
         "Walk",
         nullptr,
         2.5f,
         {"foot_l", "foot_r"}},
        {"/Levels/Level5/Soldier1",
         "soldier.glb",
         "enemy_soldier",
         "Run",
         nullptr,
         5.0f,
         {"foot_l", "foot_r"}},
    };
    // Phases run from 0 to 239/240. Phase 1 is left out because it is the next cycle's phase 0.
    constexpr int kSamples = 240;
    constexpr float kPlanted = 0.01f;  // [metres above the foot's lowest]
    constexpr float kSlide = 0.03f;    // [metres a planted foot may drift]
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.animator) + " " + c.state + (c.motion ? std::string(" ") + c.motion : ""));
        auto m = LoadModel(c.model);
        ASSERT_NE(m, nullptr);
        auto controller = AnimatorController::Find(c.animator);
        const AnimatorLayer& layer = controller->layers.at(0);
        const int s = layer.FindState(c.state);
        ASSERT_GE(s, 0);
        const AnimatorState& state = layer.states[static_cast<size_t>(s)];
        std::string clipName = state.clip;
        Vec3 velocity = Axis::Forward * (state.travelSpeed + c.agentSpeed) + Axis::Right * state.travelSide;
        // A blend motion brings its own clip and travel, which replace the state's. The agent's
        // speed is dropped here too, and is 0 in every row that names a motion.
        if (c.motion) {
            auto it = std::find_if(state.blend.motions.begin(), state.blend.motions.end(),
                                   [&](const AnimatorMotion& mo) { return mo.clip == c.motion; });
            ASSERT_NE(it, state.blend.motions.end());
            // The travel below is timed by the state's length, which would be wrong for a motion
            // with a length of its own.
            ASSERT_EQ(it->length, 0) << "a stepping motion keeps the state's length";
            clipName = it->clip;
            velocity = Axis::Forward * it->travelSpeed + Axis::Right * it->travelSide;
        }
        // Without real travel the test would prove little: a clip that stands still would pass.
        ASSERT_GT(glm::length(velocity), 0.5f);
        const AnimationClip* clip = m->FindClip(clipName);
        ASSERT_NE(clip, nullptr) << clipName;
        Entity* shown = E(c.character).FindChild("Model").Get();
        ASSERT_NE(shown, nullptr);
        const Vec3 size = shown->transform().localScale();
        for (const char* end : c.ends) {
            SCOPED_TRACE(end);
            const int node = NodeOf(*m, end);
            ASSERT_GE(node, 0);
            std::vector<Vec3> at;
            std::vector<NodePose> pose;
            std::vector<Mat4> world;
            for (int k = 0; k < kSamples; ++k) {
                const float phase = static_cast<float>(k) / kSamples;
                // Starting from the rest pose each time keeps one sample's pose from leaking into
                // the next through joints the clip does not key.
                pose = m->RestPose();
                ClipSampler::Sample(*clip, phase * clip->duration, false, pose);
                m->skeleton.WorldMatrices(pose, world);
                // Column 3 of the node's matrix is its position. The clip is stretched over the
                // state: at phase 0.5, a 1.2 s clip in a 0.6 s state is read at 0.6 s, while the
                // body has travelled for 0.3 s.
                at.push_back(size * Vec3(world[static_cast<size_t>(node)][3]) +
                             velocity * (phase * state.length));
            }
            float lowest = at[0].y;
            for (const Vec3& p : at) lowest = std::min(lowest, p.y);
            // Each run of planted samples, wrapping over the cycle's end (travel carried on by a lap).
            int planted = 0;
            float worst = 0;
            const Vec3 lap = velocity * state.length;
            // The walk round the cycle starts at the first sample with the foot in the air, so a
            // planted run that crosses the cycle's end is met whole, from its touchdown.
            int start = 0;
            Vec3 anchor(0);
            while (start < kSamples && at[static_cast<size_t>(start)].y <= lowest + kPlanted) ++start;
            for (int k = 0; k < kSamples; ++k) {
                // Adding kSamples before taking 1 keeps the index from going negative: start 0 and
                // k 0 give 239.
                const int i = (start + k) % kSamples, prev = (start + k + kSamples - 1) % kSamples;

                const bool down = at[static_cast<size_t>(i)].y <= lowest + kPlanted;
                const bool wasDown = at[static_cast<size_t>(prev)].y <= lowest + kPlanted;
                // With start 200 and k 50, i is 10 in the next cycle, so one lap of travel is
                // added. Without it the foot would seem to jump back by a whole stride.
                const Vec3 p = at[static_cast<size_t>(i)] + (start + k >= kSamples ? lap : Vec3(0));
                if (!down) continue;
                ++planted;
                // Touchdown fixes the spot for the whole run. Drift is measured from there and not
                // between neighbouring samples, so a slow creep adds up.
                if (!wasDown) anchor = p;
                Vec3 drift = p - anchor;
                // Height is left out, as the planted band already limits it.
                drift.y = 0;
                worst = std::max(worst, glm::length(drift));
            }
            // More than 48 of the 240 samples must be planted, or a foot that barely touches the
            // ground would pass the drift check on too little evidence.
            EXPECT_GT(planted, kSamples / 5) << "the foot is down a fair share of the cycle";
            EXPECT_LT(worst, kSlide) << "a planted foot slides";
        }
    }
}

}  // namespace
