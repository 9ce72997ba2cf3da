#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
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

class BuildingModels : public test::SceneFixture {
protected:
    // Everything in level `level` (1-12) of the loaded GamePlay scene, the level's entity first.
    std::vector<Entity*> LevelEntities(int level);
};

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

std::vector<Entity*> BuildingModels::LevelEntities(int level) {
    std::vector<Entity*> all;
    Descendants(E("/Levels/Level" + std::to_string(level)), all);
    return all;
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

// The triangles of the models on `e`'s own children whose file `wanted` accepts, where the level
// shows them; their files, in the order they first show, into `shown`.
std::vector<Triangle> ChildModelTriangles(Entity& e, const std::function<bool(const std::string&)>& wanted,
                                          std::vector<std::string>* shown = nullptr) {
    std::vector<Triangle> triangles;
    for (size_t c = 0; c < e.childCount(); ++c) {
        Entity& look = e.child(c);
        const Ref<ModelRenderer> r = look.GetComponent<ModelRenderer>();
        if (!r || !wanted(r->model)) continue;
        if (!r->loaded() && !r->Build()) {
            ADD_FAILURE() << r->model << " does not load";
            continue;
        }
        const std::vector<Triangle> part = WorldTriangles(look, *r);
        triangles.insert(triangles.end(), part.begin(), part.end());
        if (shown && std::find(shown->begin(), shown->end(), r->model) == shown->end())
            shown->push_back(r->model);
    }
    return triangles;
}

// Every building and structure of every level is its model stretched to the box it collides with:
// a ray toward each side of the box, at a quarter and at over half its height and at three places
// along the side, meets the model's wall within a hand (or a twentieth of the side) of the box's
// face. So the hero neither stops in the air before a wall nor walks into one, and an aircraft
// does not crash beside a rock pillar. Doors, windows and ribs stand a little proud of the walls.
TEST_F(BuildingModels, EveryStructureFillsTheBoxItCollidesWith) {
    const std::vector<std::string> boxShaped{
        "house.glb", "townhouse.glb", "warehouse.glb", "watchtower.glb", "tower_block.glb", "sandbags.glb",
        "rampart.glb", "rock_pillar.glb", "wall.glb", "crate.glb",
        // The terrain: the fields over grounds, block tops and slopes, and the cliff faces round blocks.
        "ground_meadow.glb", "ground_desert.glb", "ground_quarry.glb", "ground_night.glb", "ground_stone.glb",
        "top_meadow.glb", "top_quarry.glb", "top_stone.glb", "cliff_meadow.glb", "cliff_quarry.glb",
        "cliff_stone.glb", "cliff_tall_quarry.glb"};
    std::map<std::string, int> checked;
    Load("GamePlay");
    for (int level = 1; level <= 12; ++level) {
        const std::vector<Entity*> all = LevelEntities(level);
        for (Entity* e : all) {
            const Ref<BoxCollider> box = e->GetComponent<BoxCollider>();
            if (!box) continue;
            // A long wall is drawn by several lengths of its model, side by side, a raised block
            // by lengths of cliff face round a field.
            std::vector<std::string> shown;
            const std::vector<Triangle> triangles = ChildModelTriangles(
                *e,
                [&](const std::string& m) {
                    return std::find(boxShaped.begin(), boxShaped.end(), m) != boxShaped.end();
                },
                &shown);
            if (shown.empty()) continue;
            std::string model;  // the models it shows, for the trace
            for (const std::string& m : shown) model += (model.empty() ? "" : " ") + m;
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
            for (const std::string& known : shown) ++checked[known];
        }
    }
    for (const std::string& model : boxShaped)
        EXPECT_GT(checked[model], 0) << model << " is used by no level";
}

bool IsTerrain(const std::string& model) {
    return model.rfind("ground_", 0) == 0 || model.rfind("top_", 0) == 0 || model.rfind("cliff_", 0) == 0;
}

// Every field and cliff top is level with the top of the box it stands for: rays straight down
// onto a grid over the top (its middle, near its edges and on its lips) meet the model within a
// centimetre of the box's top, so nothing stands in the air above a field or sinks into it, and a
// block's top meets its lip with no step.
TEST_F(BuildingModels, EveryFieldAndBlockTopIsLevelWithItsCollider) {
    int checked = 0;
    Load("GamePlay");
    for (int level = 1; level <= 12; ++level) {
        const std::vector<Entity*> all = LevelEntities(level);
        for (Entity* e : all) {
            const Ref<BoxCollider> box = e->GetComponent<BoxCollider>();
            if (!box) continue;
            const std::vector<Triangle> triangles = ChildModelTriangles(*e, IsTerrain);
            if (triangles.empty()) continue;
            SCOPED_TRACE("level " + std::to_string(level) + " " + e->name());
            const Transform& frame = e->transform();
            const Vec3 half = box->size * 0.5f;
            for (float u : {-0.49f, -0.3f, 0.0f, 0.27f, 0.49f})
                for (float v : {-0.49f, -0.2f, 0.04f, 0.33f, 0.49f}) {
                    // On the top face, in metres from its edges: a lip is checked where it is walked.
                    const Vec3 top = box->center + Vec3(u * box->size.x, half.y, v * box->size.z);
                    const Vec3 from = frame.TransformPoint(top + Vec3(0, 3, 0)),
                               to = frame.TransformPoint(top);
                    const float gap =
                        Hit(triangles, from, glm::normalize(to - from)) - glm::distance(from, to);
                    EXPECT_LE(std::abs(gap), 0.01f)
                        << "at " << u << ", " << v << " of the top: " << gap << " m below the collider's top";
                }
            ++checked;
        }
    }
    EXPECT_GT(checked, 20);
}

// The tufts strewn over the fields stand on open ground: each cluster's foot is on a field's top
// at height 0, and it reaches into no collider (a wall, a block, a ramp, a crate, a boulder) nor
// over the river's channel.
TEST_F(BuildingModels, EveryTuftStandsOnOpenGround) {
    Load("GamePlay");
    std::map<std::string, int> strewn;
    for (int level = 1; level <= 12; ++level) {
        const std::vector<Entity*> all = LevelEntities(level);
        // The fields are the boxes under height 0 (world bounds); what stands on them is kept in its
        // own frame, since a turned box's world bounds reach past its corners.
        struct Floor {
            Vec3 lo, hi;
        };
        struct Solid {
            const Transform* frame;
            Vec3 centre, half;
        };
        std::vector<Floor> floors;
        std::vector<Solid> solids;
        for (Entity* e : all) {
            if (!e->navigationStatic()) continue;  // the enemies walk through the grass
            const Transform& at = e->transform();
            if (const Ref<BoxCollider> box = e->GetComponent<BoxCollider>()) {
                Floor f{Vec3(std::numeric_limits<float>::infinity()),
                        Vec3(-std::numeric_limits<float>::infinity())};
                for (int corner = 0; corner < 8; ++corner) {
                    const Vec3 sign(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
                    const Vec3 p = at.TransformPoint(box->center + sign * box->size * 0.5f);
                    f.lo = glm::min(f.lo, p);
                    f.hi = glm::max(f.hi, p);
                }
                if (f.hi.y <= 0.001f)
                    floors.push_back(f);
                else
                    solids.push_back({&at, box->center, box->size * 0.5f});
            } else if (const Ref<SphereCollider> ball = e->GetComponent<SphereCollider>()) {
                solids.push_back({&at, ball->center, Vec3(ball->radius)});
            }
        }
        for (Entity* e : all) {
            const Ref<ModelRenderer> r = e->GetComponent<ModelRenderer>();
            if (!r || r->model.rfind("tufts_", 0) != 0) continue;
            SCOPED_TRACE("level " + std::to_string(level) + " " + e->name());
            ASSERT_TRUE(r->loaded() || r->Build()) << r->model;
            const std::vector<Triangle> triangles = WorldTriangles(*e, *r);
            Vec3 lo(std::numeric_limits<float>::infinity()), hi(-std::numeric_limits<float>::infinity());
            for (const Triangle& tri : triangles)
                for (const Vec3& p : {tri.a, tri.b, tri.c}) {
                    lo = glm::min(lo, p);
                    hi = glm::max(hi, p);
                }
            // Blades and pebbles sit a little into the ground, none above it.
            const Vec3 foot = e->transform().position();
            EXPECT_NEAR(foot.y, 0.0f, 0.001f);
            EXPECT_LE(lo.y, 0.0f);
            EXPECT_GE(lo.y, -0.15f);
            EXPECT_TRUE(std::any_of(floors.begin(), floors.end(), [&](const Floor& f) {
                return std::abs(f.hi.y) < 0.001f && foot.x > f.lo.x && foot.x < f.hi.x && foot.z > f.lo.z &&
                       foot.z < f.hi.z;
            })) << "it stands on no field";
            for (const Solid& solid : solids) {
                // The cluster's corners in the solid's frame, against its box.
                Vec3 near(std::numeric_limits<float>::infinity()),
                    far(-std::numeric_limits<float>::infinity());
                for (int corner = 0; corner < 8; ++corner) {
                    const Vec3 p(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y,
                                 corner & 4 ? hi.z : lo.z);
                    const Vec3 local = solid.frame->InverseTransformPoint(p) - solid.centre;
                    near = glm::min(near, local);
                    far = glm::max(far, local);
                }
                EXPECT_FALSE(glm::all(glm::lessThan(near, solid.half)) &&
                             glm::all(glm::greaterThan(far, -solid.half)))
                    << "it reaches into the collider at " << solid.frame->position().x << ", "
                    << solid.frame->position().z;
            }
            ++strewn[r->model];
        }
    }
    for (const char* look : {"meadow", "desert", "quarry", "night", "stone"})
        EXPECT_GT(strewn[std::string("tufts_") + look + ".glb"], 0) << look << " has no tufts in any level";
}

}  // namespace
