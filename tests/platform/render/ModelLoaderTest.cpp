/*
 * Tests ModelLoader on files built in memory: what a good file becomes, and how a bad one is
 * refused. Apart from the flat grid, each file starts as GlbBuilder::Arm(), is edited as JSON,
 * binary chunk or finished bytes, and is read back. Expected values are those after the loader's
 * mirror in x, from glTF's axes to the engine's. Only the shared-model test touches the disk, and
 * it also changes process-wide state: the assets root and the cache of shared models.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <random>

#include "platform/core/Assets.h"
#include "platform/render/GlbBuilder.h"
#include "platform/render/ModelLoader.h"

namespace ib {
namespace {

using test::GlbBuilder;

bool Read(const GlbBuilder& b, Model& m, std::string& error) {
    return ModelLoader::Read("arm.glb", b.Bytes(), m, error);
}

// Overwrites element `i` of buffer view `view` (whose elements are T) in the binary chunk.
template <typename T>
void Poke(GlbBuilder& b, int view, size_t i, T value) {
    // Add() appends one buffer view per accessor, so in Arm() `view` is also the accessor's index.
    // `i` counts single values of T, not vertices: in the VEC4 joints of view 3, i = 9 is vertex 2
    // (9 / 4), slot 1 (9 % 4).
    const size_t offset = b.doc["bufferViews"][view]["byteOffset"].get<size_t>() + i * sizeof(T);
    std::memcpy(b.bin.data() + offset, &value, sizeof value);
}

TEST(ModelLoaderTest, ReadsMeshMaterialNodesSkinAndClipInEngineAxes) {
    Model m;
    std::string error;
    ASSERT_TRUE(Read(GlbBuilder::Arm(), m, error)) << error;
    EXPECT_EQ(m.file, "arm.glb");

    ASSERT_EQ(m.nodes.size(), 3u);
    EXPECT_EQ(m.roots, (std::vector<int>{0, 1}));
    EXPECT_EQ(m.nodes[2].name, "Elbow");
    EXPECT_EQ(m.nodes[2].parent, 1);
    EXPECT_EQ(m.nodes[1].children, std::vector<int>{2});
    EXPECT_EQ(m.nodes[2].rest.translation, Vec3(0, 1, 0));
    EXPECT_EQ(m.nodes[0].mesh, 0);
    EXPECT_EQ(m.nodes[0].skin, 0);

    ASSERT_EQ(m.meshes.size(), 1u);
    EXPECT_EQ(m.meshes[0].name, "ArmMesh");
    ASSERT_EQ(m.meshes[0].parts, std::vector<int>{0});
    const Model::Part& part = m.parts[0];
    ASSERT_EQ(part.mesh.vertices.size(), 6u);
    ASSERT_EQ(part.mesh.triangleCount(), 4u);
    EXPECT_TRUE(part.skinned);
    for (size_t i = 0; i < part.mesh.vertices.size(); ++i) {
        SCOPED_TRACE(i);
        const Mesh::Vertex& v = part.mesh.vertices[i];
        // glTF's front (+z) stays the front; its left (+x) becomes the engine's left (-x).
        EXPECT_EQ(v.normal, Vec3(0, 0, 1));
        // Colours and weights travel with their vertex through reordering: red and the shoulder at
        // the bottom, green and half each in the middle, blue and the elbow at the top.
        const int level = static_cast<int>(std::lround(v.position.y));
        const Vec4 colors[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
        const Vec4 weights[] = {{1, 0, 0, 0}, {0.5f, 0.5f, 0, 0}, {0, 1, 0, 0}};
        EXPECT_EQ(v.color, colors[level]);
        EXPECT_EQ(v.weights, weights[level]);
        // The file gives every vertex the joints {0, 1, 0, 0}. At the bottom the second slot has
        // weight 0 and is expected to come back as joint 0; higher up it has weight 0.5 or 1 and
        // keeps joint 1.
        EXPECT_EQ(v.joints[1], level == 0 ? 0 : 1);
    }
    // Triangles still face out along the normal after the mirror (engine rule: cross(b-a, c-a)).
    for (size_t t = 0; t < part.mesh.indices.size(); t += 3) {
        const auto& v = part.mesh.vertices;
        const auto& i = part.mesh.indices;
        // A mirror in x alone turns every triangle over, so this fails if positions are mirrored
        // without also reversing the order of each triangle's corners.
        const Vec3 n =
            glm::cross(v[i[t + 1]].position - v[i[t]].position, v[i[t + 2]].position - v[i[t]].position);
        EXPECT_GT(glm::dot(n, Vec3(0, 0, 1)), 0) << "triangle " << t / 3;
    }

    ASSERT_EQ(m.materials.size(), 1u);
    EXPECT_EQ(part.material, 0);
    const Model::Surface& fur = m.materials[0];
    EXPECT_EQ(fur.material.color, (Color{0.8f, 0.2f, 0.1f, 1}));
    EXPECT_EQ(fur.material.emissive, (Color{0.1f, 0, 0, 1}));
    EXPECT_FLOAT_EQ(fur.metallic, 0.3f);
    EXPECT_FLOAT_EQ(fur.roughness, 0.7f);

    ASSERT_EQ(m.skins.size(), 1u);
    EXPECT_EQ(m.skins[0].joints, (std::vector<int>{1, 2}));
    // glTF stores matrices by column, so the last four floats of the second matrix (0, -1, 0, 1)
    // are its translation. A mirror in x leaves a move along y unchanged.
    EXPECT_EQ(m.skins[0].inverseBind[1], glm::translate(Mat4(1), Vec3(0, -1, 0)));

    const AnimationClip* bend = m.FindClip("Bend");
    ASSERT_NE(bend, nullptr);
    // The clip lasts until its latest key: the turn ends at 1 s, the step already at 0.5 s.
    EXPECT_FLOAT_EQ(bend->duration, 1);
    ASSERT_EQ(bend->channels.size(), 2u);
    EXPECT_EQ(bend->channels[0].node, 2);
    EXPECT_EQ(bend->channels[0].path, AnimationClip::Path::Rotation);
    EXPECT_EQ(bend->channels[0].interpolation, AnimationClip::Interpolation::Linear);
    EXPECT_EQ(bend->channels[1].path, AnimationClip::Path::Translation);
    EXPECT_EQ(bend->channels[1].interpolation, AnimationClip::Interpolation::Step);
    // Mirrored: glTF's +x step is the engine's -x; a turn about z turns the other way.
    EXPECT_EQ(bend->channels[1].values[1], Vec4(-1, 0, 0, 0));
    // Held as x, y, z, w. The file's second key is (0, 0, h, h) with h = 0.7071; the mirror in x
    // negates z and keeps w.
    const Vec4 turn = bend->channels[0].values[1];
    EXPECT_NEAR(turn.z, -0.70710678f, 1e-6f);
    EXPECT_NEAR(turn.w, 0.70710678f, 1e-6f);
}

TEST(ModelLoaderTest, MirroringKeepsAPointOnTheSameSideOfARotatedNode) {
    // A node turned 90° about y in glTF takes its +z to +x (the asset's left); in the engine that
    // side is -x, so the same point must land at -x.
    GlbBuilder b = GlbBuilder::Arm();
    b.doc["nodes"][1]["rotation"] = {0, 0.70710678, 0, 0.70710678};
    Model m;
    std::string error;
    ASSERT_TRUE(Read(b, m, error)) << error;
    // If the quaternion's y kept its sign from the file, x would come out as +1 here.
    const Vec3 p = glm::mat4_cast(m.nodes[1].rest.rotation) * Vec4(0, 0, 1, 1);
    EXPECT_NEAR(p.x, -1, 1e-5f);
    EXPECT_NEAR(p.z, 0, 1e-5f);
}

// One way to spoil the arm file. `edit` changes the builder before the file is assembled,
// `editBytes` the finished bytes; a null one is skipped. `expected` is a piece of the error
// message, not all of it.
struct Broken {
    const char* name;
    std::function<void(GlbBuilder&)> edit;
    std::function<void(std::vector<uint8_t>&)> editBytes;
    const char* expected;
};

// googletest finds this overload by the argument's type; without it a failing case would print its
// parameter as raw bytes.
void PrintTo(const Broken& c, std::ostream* os) {
    *os << c.name;
}

class ModelLoaderBrokenTest : public testing::TestWithParam<Broken> {};

TEST_P(ModelLoaderBrokenTest, FailsWithTheFileNameAndWhatIsWrong) {
    const Broken& c = GetParam();
    GlbBuilder b = GlbBuilder::Arm();
    if (c.edit) c.edit(b);
    std::vector<uint8_t> bytes = b.Bytes();
    if (c.editBytes) c.editBytes(bytes);
    Model m;
    // A marker: a failed read must leave the caller's model as it was.
    m.file = "untouched";
    std::string error;
    EXPECT_FALSE(ModelLoader::Read("broken.glb", bytes, m, error));
    EXPECT_TRUE(error.starts_with("broken.glb: ")) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_EQ(m.file, "untouched");
}

// Accessor and view numbers follow the Add() calls in Arm(): 0 positions, 1 normals, 2 colours, 3
// joints, 4 weights, 5 indices, 6 inverse binds, 7 and 8 the turn's times and values, 9 and 10 the
// step's. An Add() inserted between them shifts the numbers here. Raising a count leaves the
// view's size alone: 7 positions need 7 × 12 = 84 bytes, the view has 72. Byte 20 is the first of
// the JSON, after the 12-byte file header and the 8-byte chunk header.
const Broken kBroken[] = {
    {"Truncated", nullptr, [](auto& bytes) { bytes.resize(bytes.size() - 10); },
     "not a readable glTF binary"},
    {"WrongMagic", nullptr, [](auto& bytes) { bytes[0] = 'X'; }, "not a readable glTF binary"},
    {"NotJson", nullptr, [](auto& bytes) { bytes[20] = '!'; }, "not a readable glTF binary"},
    {"AccessorPastItsBufferView", [](auto& b) { b.doc["accessors"][0]["count"] = 7; }, nullptr,
     "POSITION (accessor 0): 7 elements reach past the end of buffer view 0"},
    {"AccessorOffsetPastItsBufferView", [](auto& b) { b.doc["accessors"][0]["byteOffset"] = 1u << 31; },
     nullptr, "reach past the end of buffer view 0"},
    {"BufferViewPastItsBuffer", [](auto& b) { b.doc["bufferViews"][5]["byteLength"] = 100000; }, nullptr,
     "buffer"},
    {"IndexPastTheVertices", [](auto& b) { Poke<uint16_t>(b, 5, 4, 6); }, nullptr,
     "mesh 0 \"ArmMesh\" primitive 0: index 6 is out of range of its 6 vertices"},
    {"IndexCountNotTriangles", [](auto& b) { b.doc["accessors"][5]["count"] = 11; }, nullptr,
     "multiple of 3"},
    {"JointPastTheSkin", [](auto& b) { Poke<uint16_t>(b, 3, 9, 2); }, nullptr,
     "joint 2 is out of range of skin 0 \"ArmSkin\" (2 joints)"},
    {"JointNodeMissing",
     [](auto& b) {
         // Still two joints, matching the two inverse bind matrices, so the missing node is the
         // one thing wrong.
         b.doc["skins"][0]["joints"] = {1, 9};
     },
     nullptr, "joint node 9 does not exist"},
    {"TooFewInverseBinds", [](auto& b) { b.doc["accessors"][6]["count"] = 1; }, nullptr,
     "1 inverse bind matrices for 2 joints"},
    {"NodeCycle", [](auto& b) { b.doc["nodes"][2]["children"] = {1}; }, nullptr, "is its own ancestor"},
    {"NodeItsOwnChild", [](auto& b) { b.doc["nodes"][2]["children"] = {2}; }, nullptr, "node 2"},
    {"NodeWithTwoParents", [](auto& b) { b.doc["nodes"][0]["children"] = {2}; }, nullptr, "has two parents"},
    {"ChildMissing",
     [](auto& b) {
         b.doc["nodes"][1]["children"] = {2, 40};
     },
     nullptr, "child 40 does not exist"},
    {"MeshMissing", [](auto& b) { b.doc["nodes"][0]["mesh"] = 3; }, nullptr, "mesh 3 does not exist"},
    {"MaterialMissing", [](auto& b) { b.doc["meshes"][0]["primitives"][0]["material"] = 3; }, nullptr,
     "material 3 does not exist"},
    {"AttributeAccessorMissing",
     [](auto& b) { b.doc["meshes"][0]["primitives"][0]["attributes"]["NORMAL"] = 42; }, nullptr,
     "NORMAL: accessor 42 does not exist"},
    {"NormalCountDiffers", [](auto& b) { b.doc["accessors"][1]["count"] = 5; }, nullptr,
     "5 elements for 6 vertices"},
    {"NoPositions", [](auto& b) { b.doc["meshes"][0]["primitives"][0]["attributes"].erase("POSITION"); },
     nullptr, "has no POSITION"},
    {"ExternalBuffer",
     [](auto& b) {
         // Bytes() overwrites buffer 0 with the binary chunk, so the null only holds its place;
         // the second buffer, which names an outside file, reaches the JSON unchanged.
         b.doc["buffers"] = {nullptr, {{"uri", "../../secret.bin"}, {"byteLength", 4}}};
     },
     nullptr, "not a readable glTF binary"},
    {"AnimatedNodeMissing", [](auto& b) { b.doc["animations"][0]["channels"][0]["target"]["node"] = 7; },
     nullptr, "animation 0 \"Bend\" channel 0: node 7 does not exist"},
    {"SamplerMissing", [](auto& b) { b.doc["animations"][0]["channels"][1]["sampler"] = 5; }, nullptr,
     "sampler 5 does not exist"},
    {"KeyTimesGoBack", [](auto& b) { Poke<float>(b, 7, 1, -1.0f); }, nullptr, "never decrease"},
    {"KeyValuesMissing", [](auto& b) { b.doc["accessors"][8]["count"] = 1; }, nullptr, "1 values for 2 keys"},
    {"SceneNodeMissing",
     [](auto& b) {
         b.doc["scenes"][0]["nodes"] = {0, 8};
     },
     nullptr, "node 8 does not exist"},
};

// The last argument names each case after its row. googletest needs these names unique and made of
// letters, digits and underscores, so a new row's `name` cannot hold spaces.
INSTANTIATE_TEST_SUITE_P(Files, ModelLoaderBrokenTest, testing::ValuesIn(kBroken),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(ModelLoaderTest, EveryTruncationOfAGoodFileFailsCleanly) {
    const std::vector<uint8_t> bytes = GlbBuilder::Arm().Bytes();
    // From 0 bytes, an empty span, to one byte short of the whole file, which would load.
    for (size_t n = 0; n < bytes.size(); ++n) {
        Model m;
        std::string error;
        ASSERT_FALSE(ModelLoader::Read("cut.glb", std::span(bytes.data(), n), m, error)) << n << " bytes";
        ASSERT_TRUE(error.starts_with("cut.glb: ")) << error;
    }
}

TEST(ModelLoaderTest, FilesWithRandomBytesChangedLoadOrFailButNeverCrash) {
    const std::vector<uint8_t> good = GlbBuilder::Arm().Bytes();
    std::mt19937 random(12);  // fixed: the same files every run
    for (int trial = 0; trial < 3000; ++trial) {
        std::vector<uint8_t> bytes = good;
        // 1 to 4 changes, 750 files of each. Changes can hit the same byte twice or write the
        // value already there, so a file may differ by less.
        const int changes = 1 + trial % 4;
        // Since C++17 the right side of an assignment is evaluated first, so the value is drawn
        // before the position; drawing them the other way round would give other files for the
        // same seed.
        for (int k = 0; k < changes; ++k) bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
        Model m;
        std::string error;
        if (!ModelLoader::Read("noisy.glb", bytes, m, error)) {
            ASSERT_TRUE(error.starts_with("noisy.glb: ")) << error;
            continue;
        }
        // What loads is safe to use: every index the model holds is in range.
        for (const Model::Part& part : m.parts)
            for (uint32_t i : part.mesh.indices) ASSERT_LT(i, part.mesh.vertices.size()) << "trial " << trial;
        for (const Model::Node& n : m.nodes) {
            // The cast keeps the comparison signed, so a negative index passes; compared as
            // unsigned, -1 would become a huge number and fail.
            ASSERT_LT(n.mesh, static_cast<int>(m.meshes.size()));
            ASSERT_LT(n.skin, static_cast<int>(m.skins.size()));
        }
        for (const AnimationClip& clip : m.clips)
            for (const auto& ch : clip.channels) ASSERT_LT(ch.node, static_cast<int>(m.nodes.size()));
    }
}

TEST(ModelLoaderTest, AGridKeepsEveryTriangleAndItsSimplifiedCopiesHaveFewer) {
    // A flat 16×16 grid: lossless simplification can drop most of its triangles.
    constexpr int kSide = 17;
    std::vector<float> positions;
    std::vector<uint32_t> indices;
    for (int z = 0; z < kSide; ++z)
        for (int x = 0; x < kSide; ++x) positions.insert(positions.end(), {float(x), 0, float(z)});
    for (int z = 0; z + 1 < kSide; ++z)
        for (int x = 0; x + 1 < kSide; ++x) {
            // The corners of one cell: for x = z = 0 they are 0, 1, 17 and 18, giving triangles
            // (0, 17, 1) and (1, 17, 18). Both wind so that they face +y, which the normals
            // checked at the end depend on. In all 16 × 16 × 2 = 512 triangles over 289 vertices.
            const uint32_t a = z * kSide + x, b = a + 1, c = a + kSide, d = c + 1;
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    GlbBuilder g;
    const int pos = g.Add(positions, GlbBuilder::kFloat, "VEC3", positions.size() / 3);
    const int idx = g.Add(indices, GlbBuilder::kUnsignedInt, "SCALAR", indices.size());
    g.doc["meshes"] = {{{"primitives", {{{"attributes", {{"POSITION", pos}}}, {"indices", idx}}}}}};
    g.doc["nodes"] = {{{"mesh", 0}}};
    Model m;
    std::string error;
    ASSERT_TRUE(ModelLoader::Read("grid.glb", g.Bytes(), m, error)) << error;
    const Model::Part& part = m.parts.at(0);
    EXPECT_EQ(part.mesh.triangleCount(), indices.size() / 3);
    EXPECT_GT(part.lod.triangleCount(), 0u);
    EXPECT_LE(part.lod.triangleCount(), indices.size() / 3 / 2);
    for (uint32_t i : part.lod.indices) ASSERT_LT(i, part.lod.vertices.size());
    // The coarse copy, over the same vertices, has no more than the simplified one.
    EXPECT_GT(part.coarse.triangleCount(), 0u);
    EXPECT_LE(part.coarse.triangleCount(), part.lod.triangleCount());
    EXPECT_EQ(part.coarse.vertices.size(), part.mesh.vertices.size());
    for (uint32_t i : part.coarse.indices) ASSERT_LT(i, part.coarse.vertices.size());
    // No normals in the file: flat ones, facing up.
    for (const auto& v : part.mesh.vertices) ASSERT_EQ(v.normal, Vec3(0, 1, 0));
}

TEST(ModelLoaderTest, SharedModelsAreReadOnceAndFailuresNameTheFile) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("ib_model_loader_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "models");
    {
        const auto bytes = GlbBuilder::Arm().Bytes();
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the loader opens it.
        std::ofstream(dir / "models" / "arm.glb", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The root is kept to be put back at the end. Clearing the cache next stops an arm.glb loaded
    // earlier in this process from answering for the one just written.
    const auto oldRoot = Assets::Root();
    Assets::SetRoot(dir);
    ModelLoader::ClearShared();
    std::string error;
    auto first = ModelLoader::Shared("arm.glb", error);
    ASSERT_TRUE(first) << error;
    std::filesystem::remove(dir / "models" / "arm.glb");
    EXPECT_EQ(ModelLoader::Shared("arm.glb", error), first);  // from the cache: the file is gone
    EXPECT_FALSE(ModelLoader::Shared("missing.glb", error));
    EXPECT_NE(error.find("missing.glb: cannot be read"), std::string::npos) << error;
    EXPECT_FALSE(ModelLoader::Shared("../arm.glb", error));
    // With the cache emptied the same name fails, which shows that the second request above was
    // answered from the cache.
    ModelLoader::ClearShared();
    EXPECT_FALSE(ModelLoader::Shared("arm.glb", error));
    Assets::SetRoot(oldRoot);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ib
