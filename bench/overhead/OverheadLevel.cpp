/*
 * Produces the inputs both benchmark scenes share. Geometry feeds Baked, and Baked feeds Trips,
 * which samples points on the mesh through a temporary World. Baked and Trips keep their results
 * in function statics, so later callers get the same data by reference.
 */
#include "OverheadLevel.h"

#include <map>

#include "platform/core/World.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuilder.h"

namespace ib::bench {
namespace {

// A small deterministic generator, so every run bakes and walks the same level.
struct Lcg {
    uint32_t s = 12345;
    float Next01() {
        s = s * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly, so the result stays in [0, 1) and never rounds up
        // to 1.
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next01(); }
};

}  // namespace

Vec3 OverheadLevel::CratePosition(int i) {
    // Crate 123 is in column 3, row 2, layer 1, which gives (-2.5, 2.5, -4).
    return Vec3(static_cast<float>(i % 10) * 1.5f - 7, 1.0f + static_cast<float>(i / 100) * 1.5f,
                static_cast<float>((i / 10) % 10) * 1.5f - 7);
}

void OverheadLevel::Geometry(std::vector<Vec3>& vertices, std::vector<int>& indices) {
    NavMeshBuilder::AppendBox(vertices, indices, {0, -0.5f, 0}, {200, 1, 200});
    Lcg rng;
    for (int i = 0; i < 50; ++i) {
        const Vec3 size(rng.Range(2, 8), rng.Range(1, 4), rng.Range(2, 8));
        const Vec3 at(rng.Range(-90, 90), size.y / 2, rng.Range(-90, 90));
        NavMeshBuilder::AppendBox(vertices, indices, at, size);
    }
}

const NavMeshData& OverheadLevel::Baked() {
    static const NavMeshData data = [] {
        std::vector<Vec3> vertices;
        std::vector<int> indices;
        Geometry(vertices, indices);
        return NavMeshBuilder::Bake(vertices, indices, {});
    }();
    return data;
}

const std::vector<OverheadLevel::Trip>& OverheadLevel::Trips(int n) {
    // Map nodes don't move when other counts are added, so a reference kept by a scene stays
    // valid.
    static std::map<int, std::vector<Trip>> cache;
    auto [it, fresh] = cache.try_emplace(n);
    if (!fresh) return it->second;
    World world;  // only for the mesh's sampling
    NavMesh& nav = NavMesh::Of(world);
    nav.Load(Baked());
    Lcg rng;
    while (static_cast<int>(it->second.size()) < n) {
        Vec3 a, b;
        const Vec3 p(rng.Range(-80, 80), 0, rng.Range(-80, 80));
        // The goal is the start mirrored through the origin. For p = (10, 0, 10) the two are only
        // about 28 apart, so the pair is dropped and another drawn.
        if (nav.SamplePosition(p, 2, a) && nav.SamplePosition(-p, 2, b) && glm::distance(a, b) > 40)
            it->second.push_back({a, b});
    }
    return it->second;
}

}  // namespace ib::bench
