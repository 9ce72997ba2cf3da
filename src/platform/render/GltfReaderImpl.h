#pragma once
// Turns a parsed glTF document (tinygltf's) into a Model, checking every index and byte range on
// the way so a bad file becomes an error message, never a read outside a buffer.

#include <tiny_gltf.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Model.h"

namespace ib {

class GltfReader {
public:
    explicit GltfReader(const tinygltf::Model& doc) : doc_(doc) {}
    /// False with `error()` saying what is wrong (without the file name).
    bool Convert(Model& out);
    const std::string& error() const { return error_; }

private:
    // Where an accessor's elements lie: `count` elements of `components` values each, `stride`
    // bytes apart from `data` (null for an accessor with no buffer view: all zeros).
    struct Elements {
        const uint8_t* data = nullptr;
        size_t count = 0, stride = 0;
        int components = 0, componentType = 0;
        bool normalized = false;
    };

    bool Fail(std::string what);
    bool Locate(int accessor, const std::string& what, Elements& out);
    bool ReadFloats(int accessor, const std::string& what, int minComponents, int maxComponents,
                    std::vector<float>& out, int& components);
    bool ReadFloats(int accessor, const std::string& what, int components, std::vector<float>& out);
    bool ReadIntegers(int accessor, const std::string& what, int components, std::vector<uint32_t>& out);

    bool ReadNodes(Model& out);
    bool ReadImagesAndMaterials(Model& out);
    bool ReadMeshes(Model& out);
    bool ReadPart(const tinygltf::Primitive& primitive, const std::string& what, Model::Part& part);
    bool ReadSkins(Model& out);
    bool CheckJoints(const Model& out);
    bool ReadAnimations(Model& out);

    const tinygltf::Model& doc_;
    std::string error_;
};

}  // namespace ib
