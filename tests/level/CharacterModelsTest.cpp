#include <gtest/gtest.h>

#include <string>

#include "SceneFixture.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRenderer.h"

using namespace ib;

namespace {

class CharacterModels : public test::SceneFixture {};

// The characters of the real scenes show their models: a "Model" child with the model file the
// character is, and every clip its animator's states name is one of that model's clips (a misnamed
// clip would silently fall back to the procedural pose).
TEST_F(CharacterModels, EveryCharacterShowsItsModelAndItsAnimatorsClipsAreInIt) {
    const struct {
        const char* scene;
        const char* path;
        const char* model;
    } cases[] = {
        {"Entry", "/Hero", "gorilla.glb"},
        {"MainMenu", "/Hero", "gorilla.glb"},
        {"MainMenu", "/Mech", "robot.glb"},
        {"GamePlay", "/Player/Gorilla", "gorilla.glb"},
        {"GamePlay", "/Player/Robot", "robot.glb"},
        {"GamePlay", "/Player/Transformation", "robot.glb"},
        {"GamePlay", "/TutorialRobots/Robot1", "robot_training.glb"},
        {"GamePlay", "/Levels/Level5/Robot1", "robot_enemy.glb"},
        {"GamePlay", "/Levels/Level5/Soldier1", "soldier.glb"},
    };
    std::string loaded;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.path);
        if (loaded != c.scene) {
            Load(c.scene);
            loaded = c.scene;
        }
        Entity& character = E(c.path);
        Entity* body = character.FindChild("Model").Get();
        ASSERT_NE(body, nullptr);
        ModelRenderer& r = body->RequireComponent<ModelRenderer>();
        EXPECT_EQ(r.model, c.model);
        // Inactive characters (the robot form, the hidden levels) build when first shown.
        ASSERT_TRUE(r.loaded() || r.Build());
        int clips = 0;
        const Animator& animator = character.RequireComponent<Animator>();
        ASSERT_NE(animator.controllerAsset(), nullptr);
        for (const AnimatorState& state : animator.controllerAsset()->layers[0].states) {
            if (state.clip.empty()) continue;
            ++clips;
            EXPECT_NE(r.loaded()->FindClip(state.clip), nullptr) << state.name << " names " << state.clip;
        }
        if (std::string(c.path) != "/Player/Transformation") {
            EXPECT_GT(clips, 0);
        }
        // The old shapes are gone: the only renderers on the character are the model's parts (and a
        // robot's wind-up tell).
        for (size_t i = 0; i < character.childCount(); ++i) {
            const Entity& child = character.child(i);
            if (&child != body && child.name() != "WindUp") {
                EXPECT_FALSE(child.GetComponent<MeshRenderer>()) << child.name();
            }
        }
    }
}

}  // namespace
