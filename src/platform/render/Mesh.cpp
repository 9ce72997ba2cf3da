/*
 * Builds indexed triangle meshes from three sources: generated shapes, JSON text and parts of
 * model files. Round shapes are described as rows of a profile that Lathe spins about y, with Disc
 * closing flat ends; AddTriangle settles the winding for the generated shapes, so their builders
 * need not order corners with care. Load sends a name containing '#' to LoadModelPart and reads
 * other names as JSON through Parse. The loading functions report failure by returning false with
 * a message in `error`.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Assets.h"
#include "platform/render/ModelLoader.h"

namespace ib {
namespace {

// Adds a triangle wound around the outward direction its vertex normals share; degenerate ones
// (pole caps of a lathe) are dropped.
void AddTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
    const auto& va = m.vertices[a];
    const auto& vb = m.vertices[b];
    const auto& vc = m.vertices[c];
    // The cross product's length is twice the area. The limit is above zero because sin(pi) in
    // floats is not quite 0, which leaves a lathe's bottom pole a tiny radius instead of a single
    // point.
    Vec3 n = glm::cross(vb.position - va.position, vc.position - va.position);
    if (glm::dot(n, n) < 1e-14f) return;
    if (glm::dot(n, va.normal + vb.normal + vc.normal) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// Returns the new vertex's index. `n` may have any length but zero, which would normalise to NaN.
uint32_t AddVertex(Mesh& m, Vec3 p, Vec3 n, Vec2 uv) {
    m.vertices.push_back({p, glm::normalize(n), uv});
    return static_cast<uint32_t>(m.vertices.size() - 1);
}

// One row of a surface of revolution about y: radius, height and the outward normal in the
// (radial, y) plane.
struct Row {
    float radius, y, nr, ny;
};

// Appends rows.size() * (segments + 1) vertices, row by row, then two triangles for each cell
// between neighbouring rows. Needs at least two rows, since the texture's v divides by rows.size()
// - 1; v runs from 1 at the first row to 0 at the last.
void Lathe(Mesh& m, const std::vector<Row>& rows, int segments) {
    const auto first = static_cast<uint32_t>(m.vertices.size());
    const int columns = segments + 1;  // the seam is doubled so the texture wraps
    for (size_t i = 0; i < rows.size(); ++i) {
        for (int j = 0; j < columns; ++j) {
            float phi = 2 * Math::Pi * static_cast<float>(j) / static_cast<float>(segments);
            float c = std::cos(phi), s = std::sin(phi);
            const Row& r = rows[i];
            AddVertex(m, {r.radius * c, r.y, r.radius * s}, {r.nr * c, r.ny, r.nr * s},
                      {static_cast<float>(j) / static_cast<float>(segments),
                       1 - static_cast<float>(i) / static_cast<float>(rows.size() - 1)});
        }
    }
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        for (int j = 0; j < segments; ++j) {
            // Offset by `first` because the mesh may already hold vertices. With 8 segments a row
            // has 9 columns, so row 1, column 2 is first + 11.
            auto at = [&](size_t row, int col) { return first + static_cast<uint32_t>(row * columns + col); };
            AddTriangle(m, at(i, j), at(i + 1, j), at(i + 1, j + 1));
            AddTriangle(m, at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
    }
}

// A fan around its own centre and rim vertices. The rim is not shared with the side wall, whose
// normals point outward instead of along y; sharing would round off the edge in the shading.
void Disc(Mesh& m, float y, float radius, float ny, int segments) {
    uint32_t centre = AddVertex(m, {0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
    const auto first = static_cast<uint32_t>(m.vertices.size());
    for (int j = 0; j < segments; ++j) {
        float phi = 2 * Math::Pi * static_cast<float>(j) / static_cast<float>(segments);
        float c = std::cos(phi), s = std::sin(phi);
        AddVertex(m, {radius * c, y, radius * s}, {0, ny, 0}, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
    }
    // The modulo joins the last rim vertex to the first. No doubled seam is needed, as the texture
    // is laid flat across the disc and not wrapped around it.
    for (int j = 0; j < segments; ++j)
        AddTriangle(m, centre, first + static_cast<uint32_t>(j),
                    first + static_cast<uint32_t>((j + 1) % segments));
}

// Rows of a half sphere of radius 0.5 from angle `from` to `to` (0 = top pole) lifted by `dy`.
void Hemisphere(std::vector<Row>& rows, int rings, float from, float to, float dy) {
    // Both ends are included, so this adds rings + 1 rows.
    for (int i = 0; i <= rings; ++i) {
        float theta = from + (to - from) * static_cast<float>(i) / static_cast<float>(rings);
        rows.push_back(
            {0.5f * std::sin(theta), 0.5f * std::cos(theta) + dy, std::sin(theta), std::cos(theta)});
    }
}

}  // namespace

// Four vertices per face, 24 in all, because each corner needs a different normal on each of its
// three faces.
Mesh Mesh::Box() {
    Mesh m;
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : normals) {
        // `u` must not be parallel to the normal, or the cross product below would be zero.
        Vec3 u = std::fabs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        Vec3 v = glm::cross(n, u);  // cross(u, v) == n, so the corners below run anticlockwise
        const Vec2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
        const auto first = static_cast<uint32_t>(m.vertices.size());
        for (const Vec2& c : corners) AddVertex(m, n * 0.5f + u * c.x + v * c.y, n, c + Vec2(0.5f));
        AddTriangle(m, first, first + 1, first + 2);
        AddTriangle(m, first, first + 2, first + 3);
    }
    return m;
}

Mesh Mesh::Sphere(int segments, int rings) {
    segments = std::max(segments, 3);
    // Two rings give pole, equator, pole; a single one would leave two poles with no surface
    // between them.
    rings = std::max(rings, 2);
    Mesh m;
    std::vector<Row> rows;
    Hemisphere(rows, rings, 0, Math::Pi, 0);
    Lathe(m, rows, segments);
    return m;
}

Mesh Mesh::Capsule(int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 1);
    Mesh m;
    std::vector<Row> rows;
    // Each half ends in its own equator row, at y = 0.5 and y = -0.5, and Lathe's cells between
    // those two rows form the straight wall. The poles land at y = 1 and -1, so the capsule is 2
    // tall. One ring per half is enough here.
    Hemisphere(rows, rings, 0, Math::Pi / 2, 0.5f);
    Hemisphere(rows, rings, Math::Pi / 2, Math::Pi, -0.5f);
    Lathe(m, rows, segments);
    return m;
}

Mesh Mesh::Cylinder(int segments) {
    segments = std::max(segments, 3);
    Mesh m;
    Lathe(m, {{0.5f, 1, 1, 0}, {0.5f, -1, 1, 0}}, segments);
    Disc(m, 1, 0.5f, 1, segments);
    Disc(m, -1, 0.5f, -1, segments);
    return m;
}

Mesh Mesh::Cone(int segments) {
    segments = std::max(segments, 3);
    Mesh m;
    // The side's normal leans up by the slope: radius 0.5 over height 1.
    Vec2 n = glm::normalize(Vec2(1, 0.5f));
    // The tip is a whole row of radius 0, one vertex per column, so each can carry the slanted
    // normal of its own side.
    Lathe(m, {{0, 0.5f, n.x, n.y}, {0.5f, -0.5f, n.x, n.y}}, segments);
    Disc(m, -0.5f, 0.5f, -1, segments);
    return m;
}

Mesh Mesh::Plane() {
    Mesh m;
    const Vec2 corners[4] = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
    for (const Vec2& c : corners) AddVertex(m, {c.x, 0, c.y}, {0, 1, 0}, (c + Vec2(5)) / 10.0f);
    // The corners run clockwise seen from above, so AddTriangle swaps the last two: the stored
    // indices are 0, 2, 1 and then 0, 3, 2.
    AddTriangle(m, 0, 1, 2);
    AddTriangle(m, 0, 2, 3);
    return m;
}

// Ignores case; an unknown name returns false and leaves `out` alone.
bool Mesh::Procedural(std::string_view name, Mesh& out) {
    std::string n(name);
    std::transform(n.begin(), n.end(), n.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (n == "box" || n == "cube")
        out = Box();
    else if (n == "sphere")
        out = Sphere();
    else if (n == "capsule")
        out = Capsule();
    else if (n == "cylinder")
        out = Cylinder();
    else if (n == "cone")
        out = Cone();
    else if (n == "plane")
        out = Plane();
    else
        return false;
    return true;
}

bool Mesh::Load(std::string_view assetName, Mesh& out, std::string& error) {
    if (assetName.find('#') != std::string_view::npos) return LoadModelPart(assetName, out, error);
    if (!Assets::IsSafeName(assetName)) {
        error = "not a file name inside assets/meshes: \"" + std::string(assetName) + "\"";
        return false;
    }
    auto path = Assets::PathOf("meshes", assetName);
    std::ifstream in(path);
    if (!in) {
        error = path.string() + ": cannot be read";
        return false;
    }
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Parse(path.string(), text, out, error);
}

// Builds into a local mesh and assigns `out` last, so a failure leaves the caller's mesh
// unchanged.
bool Mesh::Parse(const std::string& file, std::string_view text, Mesh& out, std::string& error) {
    // With exceptions off, malformed text yields a discarded value, which the check below turns
    // into an error.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    auto floats = [&](const char* key, std::vector<float>& v) {
        // A missing key is accepted and leaves the list empty; only "positions" is required,
        // through p.empty() below.
        if (!j.contains(key)) return true;
        if (!j[key].is_array()) return false;
        for (const auto& x : j[key]) {
            if (!x.is_number()) return false;
            v.push_back(x.get<float>());
        }
        return true;
    };
    std::vector<float> p, nrm, uv, idx;
    if (j.is_discarded() || !j.is_object() || !floats("positions", p) || !floats("normals", nrm) ||
        !floats("uvs", uv) || !floats("indices", idx) || p.empty() || p.size() % 3 || idx.size() % 3) {
        error = file + ": expected {\"positions\": [x, y, z, ...], \"indices\": [...]}";
        return false;
    }
    const size_t count = p.size() / 3;
    Mesh m;
    for (size_t i = 0; i < count; ++i) {
        Vertex v;
        v.position = {p[3 * i], p[3 * i + 1], p[3 * i + 2]};
        // Normals and uvs count only when there is one per vertex: 4 vertices need 12 and 8
        // numbers. Lists of another length are ignored without an error.
        if (nrm.size() == p.size()) v.normal = {nrm[3 * i], nrm[3 * i + 1], nrm[3 * i + 2]};
        if (uv.size() == count * 2) v.uv = {uv[2 * i], uv[2 * i + 1]};
        m.vertices.push_back(v);
    }
    for (float f : idx) {
        // Indices arrive as floats, so negative and fractional values must be refused before the
        // cast. With 4 vertices, 3 passes while 4 and 1.5 fail.
        if (f < 0 || f >= static_cast<float>(count) || f != std::floor(f)) {
            error = file + ": index " + std::to_string(f) + " is out of range";
            return false;
        }
        m.indices.push_back(static_cast<uint32_t>(f));
    }
    // Has to follow the index loop, as the flat normals are computed from the triangles.
    if (nrm.size() != p.size()) m.MakeFlatNormals();
    out = std::move(m);
    return true;
}

bool Mesh::LoadModelPart(std::string_view name, Mesh& out, std::string& error) {
    std::string_view file;
    size_t index = 0;
    if (!ModelLoader::SplitReference(name, "", file, index)) {
        error = "\"" + std::string(name) + "\": expected a model file and a part number (\"hero.glb#0\")";
        return false;
    }
    const auto model = ModelLoader::Shared(file, error);
    if (!model) return false;
    if (index >= model->parts.size()) {
        error = model->file + ": has no part " + std::to_string(index) + " (" +
                std::to_string(model->parts.size()) + " parts)";
        return false;
    }
    // A copy, so changes to the caller's mesh do not reach the loaded model.
    out = model->parts[index].mesh;
    return true;
}

// Gives each triangle three vertices of its own, since a shared vertex can hold only one normal: a
// quad of 4 vertices and 6 indices becomes 6 vertices indexed 0 to 5. Vertices that no triangle
// uses disappear.
void Mesh::MakeFlatNormals() {
    std::vector<Vertex> flat;
    flat.reserve(indices.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        Vertex a = vertices.at(indices[i]), b = vertices.at(indices[i + 1]), c = vertices.at(indices[i + 2]);
        Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        // A triangle without area has no direction to normalise, so it gets an upward normal
        // instead of NaN.
        n = glm::dot(n, n) > 0 ? glm::normalize(n) : Vec3(0, 1, 0);
        a.normal = b.normal = c.normal = n;
        flat.insert(flat.end(), {a, b, c});
    }
    vertices = std::move(flat);
    indices.resize(vertices.size());
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint32_t>(i);
}

}  // namespace ib
