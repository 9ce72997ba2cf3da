#pragma once
// Builds glTF binary files in memory for the model tests: the JSON document and the binary chunk
// stay open for a test to edit (to break one thing at a time) before Bytes() assembles the file.

#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace ib::test {

class GlbBuilder {
public:
    static constexpr int kFloat = 5126, kUnsignedShort = 5123, kUnsignedInt = 5125, kUnsignedByte = 5121;

    nlohmann::json doc = {{"asset", {{"version", "2.0"}}},
                          {"buffers", nlohmann::json::array()},
                          {"bufferViews", nlohmann::json::array()},
                          {"accessors", nlohmann::json::array()}};
    std::vector<uint8_t> bin;

    /// Appends `values` as one buffer view and an accessor of `count` elements of `type`; its index.
    template <typename T>
    int Add(const std::vector<T>& values, int componentType, const std::string& type, size_t count) {
        while (bin.size() % 4) bin.push_back(0);
        const size_t offset = bin.size(), bytes = values.size() * sizeof(T);
        bin.resize(offset + bytes);
        if (bytes) std::memcpy(bin.data() + offset, values.data(), bytes);
        doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", bytes}});
        doc["accessors"].push_back({{"bufferView", doc["bufferViews"].size() - 1},
                                    {"componentType", componentType},
                                    {"type", type},
                                    {"count", count}});
        return static_cast<int>(doc["accessors"].size() - 1);
    }

    /// The whole file: header, JSON chunk, binary chunk.
    std::vector<uint8_t> Bytes() const {
        nlohmann::json d = doc;
        if (d["buffers"].empty()) d["buffers"].push_back(nullptr);
        d["buffers"][0] = {{"byteLength", bin.size()}};  // the binary chunk; a test may add more
        std::string json = d.dump();
        while (json.size() % 4) json.push_back(' ');
        std::vector<uint8_t> data = bin;
        while (data.size() % 4) data.push_back(0);
        std::vector<uint8_t> out;
        auto u32 = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
        };
        u32(0x46546C67);  // "glTF"
        u32(2);
        u32(static_cast<uint32_t>(12 + 8 + json.size() + 8 + data.size()));
        u32(static_cast<uint32_t>(json.size()));
        u32(0x4E4F534A);  // "JSON"
        out.insert(out.end(), json.begin(), json.end());
        u32(static_cast<uint32_t>(data.size()));
        u32(0x004E4942);  // "BIN"
        out.insert(out.end(), data.begin(), data.end());
        return out;
    }

    /// A two-bone arm, 2 high along glTF's +y, 0.2 wide in x: the bottom pair of vertices follows
    /// the shoulder, the top pair the elbow (at y = 1), the middle pair both halves each. It has a
    /// material, vertex colours, and a clip "Bend" that turns the elbow 90° about z (linear) and
    /// steps the shoulder to x = 1 at 0.5 s.
    static GlbBuilder Arm() {
        GlbBuilder b;
        const std::vector<float> positions = {-0.1f, 0, 0, 0.1f,  0, 0, -0.1f, 1, 0,
                                              0.1f,  1, 0, -0.1f, 2, 0, 0.1f,  2, 0};
        const std::vector<float> normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
        const std::vector<float> colors = {1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1,
                                           0, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 1};
        const std::vector<uint16_t> joints = {0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0,
                                              0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0};
        const std::vector<float> weights = {1,    0,    0, 0, 1, 0, 0, 0, 0.5f, 0.5f, 0, 0,
                                            0.5f, 0.5f, 0, 0, 0, 1, 0, 0, 0,    1,    0, 0};
        // Counter-clockwise seen from +z (glTF front faces).
        const std::vector<uint16_t> indices = {0, 1, 3, 0, 3, 2, 2, 3, 5, 2, 5, 4};
        const int pos = b.Add(positions, kFloat, "VEC3", 6);
        b.doc["accessors"][pos]["min"] = {-0.1, 0, 0};
        b.doc["accessors"][pos]["max"] = {0.1, 2, 0};
        const int nrm = b.Add(normals, kFloat, "VEC3", 6);
        const int col = b.Add(colors, kFloat, "VEC4", 6);
        const int jnt = b.Add(joints, kUnsignedShort, "VEC4", 6);
        const int wgt = b.Add(weights, kFloat, "VEC4", 6);
        const int idx = b.Add(indices, kUnsignedShort, "SCALAR", 12);
        const std::vector<float> inverseBind = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0,  0, 1,
                                                1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1};
        const int ibm = b.Add(inverseBind, kFloat, "MAT4", 2);
        const float h = 0.70710678f;
        const int times = b.Add(std::vector<float>{0, 1}, kFloat, "SCALAR", 2);
        b.doc["accessors"][times]["min"] = {0};
        b.doc["accessors"][times]["max"] = {1};
        const int turns = b.Add(std::vector<float>{0, 0, 0, 1, 0, 0, h, h}, kFloat, "VEC4", 2);
        const int stepTimes = b.Add(std::vector<float>{0, 0.5f}, kFloat, "SCALAR", 2);
        b.doc["accessors"][stepTimes]["min"] = {0};
        b.doc["accessors"][stepTimes]["max"] = {0.5};
        const int moves = b.Add(std::vector<float>{0, 0, 0, 1, 0, 0}, kFloat, "VEC3", 2);
        b.doc["meshes"] = {{{"name", "ArmMesh"},
                            {"primitives",
                             {{{"attributes",
                                {{"POSITION", pos},
                                 {"NORMAL", nrm},
                                 {"COLOR_0", col},
                                 {"JOINTS_0", jnt},
                                 {"WEIGHTS_0", wgt}}},
                               {"indices", idx},
                               {"material", 0}}}}}};
        b.doc["materials"] = {
            {{"name", "Fur"},
             {"pbrMetallicRoughness",
              {{"baseColorFactor", {0.8, 0.2, 0.1, 1}}, {"metallicFactor", 0.3}, {"roughnessFactor", 0.7}}},
             {"emissiveFactor", {0.1, 0, 0}}}};
        b.doc["nodes"] = {{{"name", "Arm"}, {"mesh", 0}, {"skin", 0}},
                          {{"name", "Shoulder"}, {"children", {2}}},
                          {{"name", "Elbow"}, {"translation", {0, 1, 0}}}};
        b.doc["skins"] = {{{"name", "ArmSkin"}, {"joints", {1, 2}}, {"inverseBindMatrices", ibm}}};
        b.doc["scenes"] = {{{"nodes", {0, 1}}}};
        b.doc["scene"] = 0;
        b.doc["animations"] = {{{"name", "Bend"},
                                {"samplers",
                                 {{{"input", times}, {"output", turns}, {"interpolation", "LINEAR"}},
                                  {{"input", stepTimes}, {"output", moves}, {"interpolation", "STEP"}}}},
                                {"channels",
                                 {{{"sampler", 0}, {"target", {{"node", 2}, {"path", "rotation"}}}},
                                  {{"sampler", 1}, {"target", {{"node", 1}, {"path", "translation"}}}}}}}};
        return b;
    }
};

}  // namespace ib::test
