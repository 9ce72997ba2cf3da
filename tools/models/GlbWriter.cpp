/*
 * Converts a model asset into a tinygltf model in memory and serialises that as binary glTF. Each
 * part with geometry becomes one material and one primitive of a single mesh, and all vertex,
 * index, skin and key data goes through Packer into one shared buffer. With a skeleton, the joints
 * become nodes after the mesh node, and clips are written as animations aimed at those nodes.
 * Node, material and accessor indices follow from the order of insertion, so the steps of Write
 * depend on their sequence.
 */
#include "GlbWriter.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <limits>
#include <sstream>

namespace ib::models {

namespace {

// Only vertex and index data name a target; matrices and animation data pass 0, which leaves it
// unset.
constexpr int kArrayBuffer = TINYGLTF_TARGET_ARRAY_BUFFER;
constexpr int kElementArrayBuffer = TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER;

// Builds the one buffer and its views and accessors.
class Packer {
public:
    // Buffer 0 has to exist before the first Accessor call, which appends to it.
    explicit Packer(tinygltf::Model& model) : model_(model) { model_.buffers.emplace_back(); }

    // A tightly packed view of `count` elements of `components` values each.
    template <typename T>
    int Accessor(const T* data, std::size_t count, int components, int componentType, int type, int target,
                 bool normalized = false, bool bounds = false) {
        // glTF wants an accessor's offset to be a multiple of its component size, and 4 covers the
        // floats and 32-bit indices used here. A buffer of 10 bytes would grow to 12 before the
        // offset is taken.
        auto& bytes = model_.buffers[0].data;
        while (bytes.size() % 4 != 0) bytes.push_back(0);
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteOffset = bytes.size();
        // Counts bytes, not elements: 24 float positions take 24 * 4 * 3 = 288.
        view.byteLength = count * sizeof(T) * static_cast<std::size_t>(components);
        view.target = target;
        const auto* raw = reinterpret_cast<const std::uint8_t*>(data);
        bytes.insert(bytes.end(), raw, raw + view.byteLength);
        model_.bufferViews.push_back(view);

        tinygltf::Accessor accessor;
        accessor.bufferView = static_cast<int>(model_.bufferViews.size()) - 1;
        accessor.componentType = componentType;
        accessor.count = count;
        accessor.type = type;
        accessor.normalized = normalized;
        if (bounds) {
            // Starting from the opposite extremes lets the first element set both bounds. glTF
            // requires bounds for vertex positions and for animation times, so those callers ask
            // for them.
            accessor.minValues.assign(static_cast<std::size_t>(components),
                                      std::numeric_limits<double>::max());
            accessor.maxValues.assign(static_cast<std::size_t>(components),
                                      std::numeric_limits<double>::lowest());
            for (std::size_t i = 0; i < count; ++i) {
                for (int c = 0; c < components; ++c) {
                    double v = static_cast<double>(
                        data[i * static_cast<std::size_t>(components) + static_cast<std::size_t>(c)]);
                    accessor.minValues[static_cast<std::size_t>(c)] =
                        std::min(accessor.minValues[static_cast<std::size_t>(c)], v);
                    accessor.maxValues[static_cast<std::size_t>(c)] =
                        std::max(accessor.maxValues[static_cast<std::size_t>(c)], v);
                }
            }
        }
        model_.accessors.push_back(accessor);
        // The returned index is what primitives, skins and samplers store to refer to this data.
        return static_cast<int>(model_.accessors.size()) - 1;
    }

private:
    tinygltf::Model& model_;
};

// tinygltf keeps these properties as doubles. The pointer must lead to at least `count`
// consecutive floats.
std::vector<double> ToDoubles(const float* values, int count) {
    return std::vector<double>(values, values + count);
}

}  // namespace

// On failure `error` is set and the result is empty; on success `error` is left as the caller
// passed it.
std::vector<std::uint8_t> GlbWriter::Write(const ModelAsset& asset, std::string& error) {
    tinygltf::Model model;
    model.asset.version = "2.0";
    model.asset.generator = "Ironback models";
    Packer pack(model);
    // Without a skeleton the joint and weight streams are neither checked nor written, and clips
    // are left out because they have no nodes to drive.
    const bool skinned = !asset.skeleton.Empty();

    tinygltf::Mesh mesh;
    mesh.name = asset.name;
    for (const auto& part : asset.parts) {
        const Mesh& m = part.mesh;
        // An empty part adds neither a material nor a primitive, and the element addresses taken
        // below need at least one vertex.
        if (m.positions.empty() || m.indices.empty()) continue;
        // The packer reads VertexCount elements from each stream through a raw pointer, so a
        // shorter stream would be read past its end.
        if (m.normals.size() != m.VertexCount() || m.colours.size() != m.VertexCount() ||
            (skinned && (m.joints.size() != m.VertexCount() || m.weights.size() != m.VertexCount()))) {
            error =
                asset.name + ": a vertex stream of part '" + part.material.name + "' has the wrong length";
            return {};
        }
        tinygltf::Material material;
        material.name = part.material.name;
        material.pbrMetallicRoughness.baseColorFactor =
            ToDoubles(glm::value_ptr(part.material.baseColour), 4);
        material.pbrMetallicRoughness.metallicFactor = part.material.metallic;
        material.pbrMetallicRoughness.roughnessFactor = part.material.roughness;
        material.emissiveFactor = ToDoubles(glm::value_ptr(part.material.emissive), 3);
        model.materials.push_back(material);

        tinygltf::Primitive primitive;
        primitive.mode = TINYGLTF_MODE_TRIANGLES;
        // The material was just appended, so the last index is this part's own even when earlier
        // parts were skipped.
        primitive.material = static_cast<int>(model.materials.size()) - 1;
        std::size_t n = m.VertexCount();
        // Passing the first component's address treats the vectors as one run of floats, which
        // relies on them being tightly packed.
        primitive.attributes["POSITION"] =
            pack.Accessor(&m.positions[0].x, n, 3, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3,
                          kArrayBuffer, false, true);
        primitive.attributes["NORMAL"] = pack.Accessor(&m.normals[0].x, n, 3, TINYGLTF_COMPONENT_TYPE_FLOAT,
                                                       TINYGLTF_TYPE_VEC3, kArrayBuffer);
        primitive.attributes["COLOR_0"] = pack.Accessor(&m.colours[0].x, n, 4, TINYGLTF_COMPONENT_TYPE_FLOAT,
                                                        TINYGLTF_TYPE_VEC4, kArrayBuffer);
        if (skinned) {
            // Joint numbers are unsigned bytes, matching the u8vec4 stream, so a vertex can refer
            // to joints 0 to 255. They index the skin's joint list, not the nodes.
            primitive.attributes["JOINTS_0"] =
                pack.Accessor(&m.joints[0].x, n, 4, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4,
                              kArrayBuffer);
            primitive.attributes["WEIGHTS_0"] = pack.Accessor(
                &m.weights[0].x, n, 4, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, kArrayBuffer);
        }
        primitive.indices =
            pack.Accessor(m.indices.data(), m.indices.size(), 1, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT,
                          TINYGLTF_TYPE_SCALAR, kElementArrayBuffer);
        mesh.primitives.push_back(primitive);
    }
    if (mesh.primitives.empty()) {
        error = asset.name + ": nothing to write";
        return {};
    }
    model.meshes.push_back(mesh);

    // Node 0 holds the mesh; a character's joints follow, the root joint beside the mesh in the scene.
    tinygltf::Node meshNode;
    meshNode.name = asset.name;
    meshNode.mesh = 0;
    model.nodes.push_back(meshNode);
    tinygltf::Scene scene;
    scene.name = asset.name;
    scene.nodes.push_back(0);
    if (skinned) {
        const auto& joints = asset.skeleton.Joints();
        // Only the mesh node exists so far, so first is 1 and joint j becomes node 1 + j.
        const int first = static_cast<int>(model.nodes.size());
        std::vector<glm::mat4> inverseBind;
        tinygltf::Skin skin;
        skin.name = asset.name;
        for (int j = 0; j < asset.skeleton.Count(); ++j) {
            tinygltf::Node node;
            node.name = joints[static_cast<std::size_t>(j)].name;
            // Node translations are relative to the parent, and no rotation is set, so the rest
            // pose is unrotated.
            glm::vec3 offset = asset.skeleton.LocalOffset(j);
            node.translation = ToDoubles(glm::value_ptr(offset), 3);
            model.nodes.push_back(node);
            skin.joints.push_back(first + j);
            // As the rest pose has no rotation, undoing it takes only a shift by the joint's head.
            // For the aircraft's propeller at z = 1.62, a vertex at z = 1.7 moves to 0.08 and so
            // turns about the hub.
            inverseBind.push_back(glm::translate(glm::mat4(1), -asset.skeleton.Head(j)));
        }
        // Children are linked in a second pass, when each joint already has its node, so a parent
        // need not precede its child here.
        for (int j = 0; j < asset.skeleton.Count(); ++j) {
            int parent = joints[static_cast<std::size_t>(j)].parent;
            if (parent >= 0)
                model.nodes[static_cast<std::size_t>(first + parent)].children.push_back(first + j);
            else
                scene.nodes.push_back(first + j);
        }
        skin.skeleton = first;
        // Each matrix is 16 consecutive floats in column order, as both glm and glTF store them.
        // The first element exists because a skinned asset has at least one joint.
        skin.inverseBindMatrices = pack.Accessor(glm::value_ptr(inverseBind[0]), inverseBind.size(), 16,
                                                 TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_MAT4, 0);
        model.skins.push_back(skin);
        model.nodes[0].skin = 0;

        for (const auto& clip : asset.clips) {
            if (clip.times.empty()) continue;
            tinygltf::Animation animation;
            animation.name = clip.name;
            // One time accessor serves all the clip's channels, which is why a track must have
            // exactly as many keys as the clip has times.
            int input = pack.Accessor(clip.times.data(), clip.times.size(), 1, TINYGLTF_COMPONENT_TYPE_FLOAT,
                                      TINYGLTF_TYPE_SCALAR, 0, false, true);
            // Adds a sampler and a channel as a pair; the joint number is shifted by first to name
            // its node.
            auto channel = [&](int joint, const char* path, int output) {
                tinygltf::AnimationSampler sampler;
                sampler.input = input;
                sampler.output = output;
                sampler.interpolation = "LINEAR";
                animation.samplers.push_back(sampler);
                tinygltf::AnimationChannel ch;
                ch.sampler = static_cast<int>(animation.samplers.size()) - 1;
                ch.target_node = first + joint;
                ch.target_path = path;
                animation.channels.push_back(ch);
            };
            for (const auto& track : clip.rotations) {
                // A track of the wrong length or for an unknown joint is dropped, and the rest of
                // the clip is still written.
                if (track.keys.size() != clip.times.size() || track.joint < 0 ||
                    track.joint >= asset.skeleton.Count())
                    continue;
                // glTF stores quaternions as x, y, z, w. Copying by component keeps that order
                // whatever layout glm uses in memory.
                std::vector<glm::vec4> xyzw;
                for (const auto& q : track.keys) xyzw.emplace_back(q.x, q.y, q.z, q.w);
                channel(track.joint, "rotation",
                        pack.Accessor(&xyzw[0].x, xyzw.size(), 4, TINYGLTF_COMPONENT_TYPE_FLOAT,
                                      TINYGLTF_TYPE_VEC4, 0));
            }
            for (const auto& track : clip.translations) {
                if (track.keys.size() != clip.times.size() || track.joint < 0 ||
                    track.joint >= asset.skeleton.Count())
                    continue;
                channel(track.joint, "translation",
                        pack.Accessor(&track.keys[0].x, track.keys.size(), 3, TINYGLTF_COMPONENT_TYPE_FLOAT,
                                      TINYGLTF_TYPE_VEC3, 0));
            }
            // A clip in which nothing moves has no channels, and glTF does not allow an animation
            // without them.
            if (!animation.channels.empty()) model.animations.push_back(animation);
        }
    }
    model.scenes.push_back(scene);
    model.defaultScene = 0;
    // The buffer ends on a multiple of 4 because GLB chunks are aligned to 4 bytes.
    model.buffers[0].name = asset.name;
    while (model.buffers[0].data.size() % 4 != 0) model.buffers[0].data.push_back(0);

    std::ostringstream out;
    tinygltf::TinyGLTF writer;
    // The flags turn pretty printing off and binary output on.
    if (!writer.WriteGltfSceneToStream(&model, out, false, true)) {
        error = asset.name + ": the glTF writer failed";
        return {};
    }
    std::string bytes = out.str();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace ib::models
