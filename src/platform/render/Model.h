#pragma once
// A model read from a glTF 2.0 file, in engine terms: its parts (triangle meshes with per-vertex
// colours and skin weights), materials, images, the node hierarchy with rest poses,
// skins and animation clips. Every index held here is in range; the loader checks each one.
// Axes are the engine's (x right, y up, z forward): the loader mirrors glTF's x on the way in.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/AnimationClip.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/NodePose.h"
#include "platform/render/Skeleton.h"
#include "platform/render/Skin.h"

namespace ib {

class Model {
public:
    /// One drawable piece: a mesh (with the file's vertex colours, white without) with one
    /// material, optimised for the GPU's vertex cache and fetch, and two simplified copies that
    /// use the same vertices: `lod` for the distance, `coarse` (fewer triangles still) for the far
    /// distance and for shadows, whose outline shows only at the shadow map's resolution.
    struct Part {
        Mesh mesh;
        Mesh lod;
        Mesh coarse;
        /// Whether the file gives its vertices joints and weights (into the skin of the node that
        /// draws it).
        bool skinned = false;
        /// Into `materials`, or -1 for the default material.
        int material = -1;
    };
    struct Surface {
        /// The engine's material (base colour factor, emissive; the texture's file name when the
        /// image is a file beside the model).
        Material material;
        float metallic = 1, roughness = 1;
        /// Into `images` when the base colour texture is embedded, else -1.
        int image = -1;
    };
    struct Image {
        std::string name;
        int width = 0, height = 0;
        /// RGBA, 8 bits per channel, rows top first.
        std::vector<uint8_t> rgba;
    };
    struct Node {
        std::string name;
        int parent = -1;
        std::vector<int> children;
        NodePose rest;
        /// Into `meshes`, `skins`, or -1.
        int mesh = -1;
        int skin = -1;
    };
    /// A glTF mesh: the parts it is drawn with.
    struct MeshGroup {
        std::string name;
        std::vector<int> parts;
    };

    /// The file it was read from, as named when loading.
    std::string file;
    std::vector<Part> parts;
    std::vector<MeshGroup> meshes;
    std::vector<Surface> materials;
    std::vector<Image> images;
    std::vector<Node> nodes;
    /// The nodes of the scene the file shows, in order.
    std::vector<int> roots;
    Skeleton skeleton;
    std::vector<Skin> skins;
    std::vector<AnimationClip> clips;

    /// A clip by name, or null.
    const AnimationClip* FindClip(std::string_view name) const;
    /// Every node's rest pose, indexed by node (a starting pose to sample clips into).
    std::vector<NodePose> RestPose() const;
};

}  // namespace ib
