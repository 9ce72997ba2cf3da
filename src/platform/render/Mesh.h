#pragma once
// Triangle mesh data on the CPU: positions, normals, texture coordinates and colours per vertex, three
// indices per triangle. Triangles wind counter-clockwise around their outward normal (right-hand
// rule: cross(b - a, c - a) points out), which the renderer culls by. Procedural shapes are unit
// sized and centred on the origin so a transform's scale sizes them.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"

namespace ib {

class Mesh {
public:
    struct Vertex {
        Vec3 position{0, 0, 0};
        Vec3 normal{0, 1, 0};
        Vec2 uv{0, 0};
        /// Multiplies the material's colour (linear RGBA; models paint with it).
        Vec4 color{1, 1, 1, 1};
        /// The four joints (into a skin's palette) that move a skinned vertex, and their weights,
        /// which sum to 1; unused by meshes drawn without a palette.
        std::array<uint16_t, 4> joints{0, 0, 0, 0};
        Vec4 weights{1, 0, 0, 0};
    };

    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;

    /// Number of triangles.
    size_t triangleCount() const { return indices.size() / 3; }

    /// A 1×1×1 box.
    static Mesh Box();
    /// A sphere of diameter 1 with `segments` [>= 3] around and `rings` [>= 2] from pole to pole.
    static Mesh Sphere(int segments = 24, int rings = 16);
    /// A capsule along y, 2 high and 1 across (as a physics capsule of radius 0.5, height 2).
    static Mesh Capsule(int segments = 24, int rings = 8);
    /// A cylinder along y, 2 high and 1 across, capped.
    static Mesh Cylinder(int segments = 24);
    /// A cone along y, 1 high (apex up) and 1 across at its capped base.
    static Mesh Cone(int segments = 24);
    /// A 10×10 plane in x and z facing up (+y).
    static Mesh Plane();
    /// A procedural shape by name, ignoring case: "box" (or "cube"), "sphere", "capsule", "cylinder",
    /// "cone", "plane". False for any other name.
    static bool Procedural(std::string_view name, Mesh& out);
    /// A mesh file in assets/meshes: JSON {"positions": [x, y, z, ...], "indices": [...]} with
    /// optional "normals" and "uvs" (flat normals are made when missing). False, with `error` set,
    /// when the file is missing or malformed. "hero.glb#2" names part 2 of a model in assets/models.
    static bool Load(std::string_view assetName, Mesh& out, std::string& error);
    /// Reads the text of a mesh file as Load does; `file` is what errors call it.
    static bool Parse(const std::string& file, std::string_view text, Mesh& out, std::string& error);

    /// Recomputes flat per-triangle normals (vertices are split so no two triangles share one).
    void MakeFlatNormals();

private:
    static bool LoadModelPart(std::string_view name, Mesh& out, std::string& error);
};

}  // namespace ib
