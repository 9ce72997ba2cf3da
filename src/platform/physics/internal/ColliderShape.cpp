/*
 * Turns a collider's fields and its entity's world scale into a Bullet shape. The collider's
 * runtime type picks the branch, and each branch works the scale into the dimensions or vertices,
 * so the shape needs no scaling of its own. A mesh also returns the triangle storage its shape
 * reads from. When nothing can be built, the shape stays null and the problem text says why.
 */
#include "platform/physics/internal/ColliderShape.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Entity.h"
#include "platform/physics/Collider.h"

namespace ib {
namespace {
// Floor for half extents and radii, so a zero size or scale still gives a shape with some
// thickness.
constexpr float kMinExtent = 1e-4f;

float MaxAbs(float a, float b) {
    return std::max(std::abs(a), std::abs(b));
}
}  // namespace

BuiltShape BuildShape(const Collider& collider) {
    BuiltShape out;
    const Vec3 scale = collider.transform().lossyScale();
    if (auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        // The absolute value lets a mirrored entity work: size 2 at scale -3 gives a half extent
        // of 3.
        Vec3 half = glm::max(glm::abs(box->size * scale) * 0.5f, Vec3(kMinExtent));
        auto shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
        // The margin sits inside the box; keep it small against thin boxes.
        float smallest = std::min({half.x, half.y, half.z});
        // A smallest half extent of 0.1 gives a margin of 0.02; from 0.2 upwards the 0.04 cap
        // applies.
        shape->setMargin(std::min(0.04f, smallest * 0.2f));
        out.shape = std::move(shape);
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        // A sphere cannot stretch into an ellipsoid, so the largest axis scale wins: radius 0.5 at
        // scale (1, 2, 3) becomes 1.5.
        float r = std::abs(sphere->radius) * std::max(std::abs(scale.x), MaxAbs(scale.y, scale.z));
        out.shape = std::make_unique<btSphereShape>(std::max(r, kMinExtent));
    } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        int axis = std::clamp(capsule->direction, 0, 2);
        float along = std::abs(scale[axis]);
        float across = axis == 0   ? MaxAbs(scale.y, scale.z)
                       : axis == 1 ? MaxAbs(scale.x, scale.z)
                                   : MaxAbs(scale.x, scale.y);
        float r = std::max(std::abs(capsule->radius) * across, kMinExtent);
        // The height includes both caps, while Bullet wants only the part between them: height 2
        // with radius 0.5 leaves 1. A height below the diameter leaves 0, which is a sphere.
        float cylinder = std::max(0.0f, std::abs(capsule->height) * along - 2 * r);
        if (axis == 0)
            out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
        else if (axis == 1)
            out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
        else
            out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
    } else if (auto* meshCollider = dynamic_cast<const MeshCollider*>(&collider)) {
        const auto& v = meshCollider->vertices;
        const auto& t = meshCollider->triangles;
        auto mesh = std::make_unique<btTriangleMesh>();
        const int n = static_cast<int>(v.size());
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            int a = t[i], b = t[i + 1], c = t[i + 2];
            if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n)
                continue;  // a broken triangle is left out
            auto at = [&](int k) {
                // The centre is taken out before scaling because it is applied through the
                // object's transform; leaving it in would count it twice.
                Vec3 p = (v[static_cast<size_t>(k)] - meshCollider->center) * scale;
                return btVector3(p.x, p.y, p.z);
            };
            mesh->addTriangle(at(a), at(b), at(c), true);
        }
        if (mesh->getNumTriangles() == 0) {
            out.problem = meshCollider->mesh.empty()
                              ? "no triangles"
                              : "mesh assets are not loaded; give the triangles inline";
            return out;
        }
        // Bullet keeps a pointer to the triangles, not a copy, so the mesh must stay alive as long
        // as the shape is used.
        out.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
        out.mesh = std::move(mesh);
    } else {
        out.problem = "unknown collider type";
    }
    return out;
}

}  // namespace ib
