/*
 * Checks the GLB bytes that GlbWriter produces by loading them back with tinygltf, an independent
 * reader, instead of comparing raw bytes. The assets come from Cast, pass through GlbWriter::Write
 * and Read, and the resulting model is searched for skins, vertex attributes and named clips. One
 * test compares two looks before any writing, and the last one damages a mesh to see the writer
 * refuse it. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Cast.h"
#include "GlbWriter.h"

using namespace ib::models;

namespace {

tinygltf::Model Read(const std::vector<std::uint8_t>& bytes) {
    tinygltf::Model model;
    tinygltf::TinyGLTF loader;
    std::string error, warning;
    // This must be an EXPECT, because a fatal gtest assertion returns without a value and cannot
    // be used in a function that returns a model. If loading fails, the caller still gets a model,
    // and its own size checks stop the test.
    EXPECT_TRUE(loader.LoadBinaryFromMemory(&model, &error, &warning, bytes.data(),
                                            static_cast<unsigned>(bytes.size())))
        << error;
    return model;
}

// The result points into the model's animations, so it is valid only while that model lives and
// its animation list is unchanged. An unknown name gives nullptr, which callers must test before
// use.
const tinygltf::Animation* Clip(const tinygltf::Model& model, const std::string& name) {
    auto it = std::find_if(model.animations.begin(), model.animations.end(),
                           [&](const auto& a) { return a.name == name; });
    return it == model.animations.end() ? nullptr : &*it;
}

TEST(GlbWriterTest, GorillaCarriesItsSkinAndClips) {
    const auto looks = Cast::Gorilla();
    ASSERT_EQ(looks.size(), 2u);
    std::string error;
    auto model = Read(GlbWriter::Write(looks.front(), error));
    ASSERT_EQ(model.meshes.size(), 1u);
    const auto& primitive = model.meshes[0].primitives.at(0);
    for (const char* attribute : {"POSITION", "NORMAL", "COLOR_0", "JOINTS_0", "WEIGHTS_0"})
        EXPECT_TRUE(primitive.attributes.count(attribute)) << attribute;
    ASSERT_EQ(model.skins.size(), 1u);
    EXPECT_EQ(model.skins[0].joints.size(), looks.front().skeleton.Joints().size());
    // tinygltf keeps indices as int, with -1 for an absent one. Cast to an unsigned size, -1
    // becomes a huge number, so at() throws instead of reading outside the list.
    EXPECT_EQ(model.accessors.at(static_cast<std::size_t>(model.skins[0].inverseBindMatrices)).count,
              model.skins[0].joints.size());
    // Skin joints are indices into the node list, not into the skeleton, so the name is found
    // through the node.
    EXPECT_EQ(model.nodes.at(static_cast<std::size_t>(model.skins[0].joints[0])).name, "hips");
}

struct ClipCase {
    std::string model;
    std::vector<std::string> clips;
    std::string movedNode;  // a node the first clip animates
};

// The order of each clip list matters: movedNode is checked against the first clip only, so for
// the aircraft it is "spin" that has to drive "propeller".
TEST(GlbWriterTest, ModelsCarryTheirClips) {
    const std::vector<ClipCase> cases{
        {"gorilla",
         {"idle", "walk", "run", "walk_back", "strafe_l", "strafe_r", "punch_l", "punch_r", "rage",
          "transform", "hit", "death"},
         "chest"},
        {"robot",
         {"idle", "walk", "run", "walk_back", "strafe_l", "strafe_r", "shoot", "rage", "transform", "hit",
          "death"},
         "chest"},
        {"robot_enemy", {"idle", "run", "hit", "death"}, "chest"},
        {"soldier", {"idle", "walk", "run", "shoot", "death", "death_forward"}, "chest"},
        {"aircraft", {"spin"}, "propeller"},
        {"motorbike", {"drive"}, "wheel_front"},
    };
    const auto cast = Cast::All();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        // The iterator points into cast, which is held in a local for the whole loop.
        auto asset = std::find_if(cast.begin(), cast.end(), [&](const auto& a) { return a.name == c.model; });
        ASSERT_NE(asset, cast.end());
        std::string error;
        auto model = Read(GlbWriter::Write(*asset, error));
        for (const auto& name : c.clips) {
            SCOPED_TRACE(name);
            const auto* clip = Clip(model, name);
            ASSERT_NE(clip, nullptr);
            EXPECT_FALSE(clip->channels.empty());
        }
        const auto* first = Clip(model, c.clips.front());
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(std::any_of(first->channels.begin(), first->channels.end(), [&](const auto& ch) {
            // The sign test comes first so that a channel without a target node is skipped before
            // its index is cast.
            return ch.target_node >= 0 &&
                   model.nodes.at(static_cast<std::size_t>(ch.target_node)).name == c.movedNode;
        }));
    }
}

TEST(GlbWriterTest, LooksShareTheShapeAndDifferInColour) {
    const auto looks = Cast::Gorilla();
    ASSERT_EQ(looks.size(), 2u);
    const Mesh& a = looks[0].parts.front().mesh;
    const Mesh& b = looks[1].parts.front().mesh;
    EXPECT_EQ(a.positions, b.positions);
    EXPECT_NE(a.colours, b.colours);
    EXPECT_NE(looks[0].name, looks[1].name);
}

TEST(GlbWriterTest, PropsHaveNoSkin) {
    std::string error;
    auto model = Read(GlbWriter::Write(Cast::Crate(), error));
    EXPECT_TRUE(model.skins.empty());
    EXPECT_TRUE(model.meshes[0].primitives.at(0).attributes.count("COLOR_0"));
    EXPECT_FALSE(model.meshes[0].primitives.at(0).attributes.count("JOINTS_0"));
}

TEST(GlbWriterTest, RefusesAMeshWithMismatchedStreams) {
    ModelAsset broken = Cast::Crate();
    // Dropping one colour leaves the stream one entry shorter than the positions. The writer must
    // then return no bytes and name the asset in the error.
    broken.parts.front().mesh.colours.pop_back();
    std::string error;
    EXPECT_TRUE(GlbWriter::Write(broken, error).empty());
    EXPECT_NE(error.find("crate"), std::string::npos);
}

}  // namespace
