#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRenderer.h"

using namespace ib;

namespace {

class BuildingModels : public test::SceneFixture {};

struct Triangle {
    Vec3 a, b, c;
};

// How far along the ray from `from` (unit `dir`) the nearest triangle lies, or infinity.
float Hit(const std::vector<Triangle>& triangles, Vec3 from, Vec3 dir) {
    float nearest = std::numeric_limits<float>::infinity();
    for (const Triangle& t : triangles) {
        Vec3 e1 = t.b - t.a, e2 = t.c - t.a, p = glm::cross(dir, e2);
        float det = glm::dot(e1, p);
        if (std::abs(det) < 1e-9f) continue;
        Vec3 s = from - t.a;
        float u = glm::dot(s, p) / det;
        if (u < -1e-5f || u > 1 + 1e-5f) continue;  // a ray along a diagonal meets both halves
        Vec3 q = glm::cross(s, e1);
        float v = glm::dot(dir, q) / det;
        if (v < -1e-5f || u + v > 1 + 1e-5f) continue;
        float d = glm::dot(e2, q) / det;
        if (d > 0) nearest = std::min(nearest, d);
    }
    return nearest;
}

void Descendants(Entity& e, std::vector<Entity*>& out) {
    out.push_back(&e);
    for (size_t i = 0; i < e.childCount(); ++i) Descendants(e.child(i), out);
}

// The model's triangles where the level shows them.
std::vector<Triangle> WorldTriangles(Entity& body, const ModelRenderer& r) {
    std::vector<Triangle> out;
    std::vector<Entity*> all;
    Descendants(body, all);
    for (Entity* e : all) {
        const Ref<MeshRenderer> mesh = e->GetComponent<MeshRenderer>();
        if (!mesh) continue;
        for (size_t k = 0; k < r.loaded()->parts.size(); ++k) {
            if (mesh->mesh != ModelRenderer::PartMeshName(r.model, static_cast<int>(k))) continue;
            const Mesh& m = r.loaded()->parts[k].mesh;
            const Transform& at = e->transform();
            for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
                out.push_back({at.TransformPoint(m.vertices[m.indices[i]].position),
                               at.TransformPoint(m.vertices[m.indices[i + 1]].position),
                               at.TransformPoint(m.vertices[m.indices[i + 2]].position)});
        }
    }
    return out;
}

// Every building and structure of every level is its model stretched to the box it collides with:
// a ray toward each side of the box, at a quarter and at over half its height and at three places
// along the side, meets the model's wall within a hand (or a twentieth of the side) of the box's
// face. So the hero neither stops in the air before a wall nor walks into one, and an aircraft
// does not crash beside a rock pillar. Doors, windows and ribs stand a little proud of the walls.
TEST_F(BuildingModels, EveryStructureFillsTheBoxItCollidesWith) {
    const std::vector<std::string> boxShaped{
        "house.glb",    "townhouse.glb", "warehouse.glb",   "watchtower.glb", "tower_block.glb",
        "sandbags.glb", "rampart.glb",   "rock_pillar.glb", "wall.glb",       "crate.glb"};
    std::map<std::string, int> checked;
    Load("GamePlay");
    for (int level = 1; level <= 12; ++level) {
        std::vector<Entity*> all;
        Descendants(E("/Levels/Level" + std::to_string(level)), all);
        for (Entity* e : all) {
            const Ref<BoxCollider> box = e->GetComponent<BoxCollider>();
            if (!box) continue;
            // A long wall is drawn by several lengths of its model, side by side.
            std::vector<Triangle> triangles;
            std::string model;
            for (size_t c = 0; c < e->childCount(); ++c) {
                Entity& look = e->child(c);
                const Ref<ModelRenderer> r = look.GetComponent<ModelRenderer>();
                if (!r || std::find(boxShaped.begin(), boxShaped.end(), r->model) == boxShaped.end())
                    continue;
                ASSERT_TRUE(r->loaded() || r->Build()) << r->model;
                const std::vector<Triangle> part = WorldTriangles(look, *r);
                triangles.insert(triangles.end(), part.begin(), part.end());
                model = r->model;
            }
            if (model.empty()) continue;
            SCOPED_TRACE("level " + std::to_string(level) + " " + e->name() + " (" + model + ")");
            ASSERT_FALSE(triangles.empty());
            const Transform& frame = e->transform();
            const Vec3 half = box->size * 0.5f;
            for (int axis : {0, 2}) {
                const int along = 2 - axis;
                for (float side : {-1.0f, 1.0f}) {
                    for (float height : {0.25f, 0.55f}) {
                        for (float place : {-0.45f, 0.1f, 0.55f}) {
                            Vec3 face = box->center;
                            face[axis] += side * half[axis];
                            face.y += (height * 2 - 1) * half.y;
                            face[along] += place * half[along];
                            Vec3 outside = face;
                            outside[axis] += side * 3.0f;
                            const Vec3 from = frame.TransformPoint(outside), to = frame.TransformPoint(face);
                            // Three rays a few centimetres apart: the joints between a wall's
                            // blocks are no opening.
                            const Vec3 dir = glm::normalize(to - from);
                            Vec3 step(0);
                            step[along] = 0.05f;
                            step = frame.TransformPoint(outside + step) - from;
                            float nearest = std::numeric_limits<float>::infinity();
                            for (float k : {-1.0f, 0.0f, 1.0f})
                                nearest = std::min(nearest, Hit(triangles, from + k * step, dir));
                            const float gap = nearest - glm::distance(from, to);
                            const float tolerance = std::max(0.25f, 0.05f * half[axis]);
                            EXPECT_LE(std::abs(gap), tolerance)
                                << "side " << side << " of axis " << axis << " at " << height
                                << " of the height and " << place << " along: the wall is " << gap
                                << " m behind the face";
                        }
                    }
                }
            }
            ++checked[model];
        }
    }
    for (const std::string& model : boxShaped)
        EXPECT_GT(checked[model], 0) << model << " is used by no level";
}

}  // namespace
