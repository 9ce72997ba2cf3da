/*
 * Registers colliders with the physics world as they are enabled and disabled, and turns each
 * shape into world-space triangles. Every shape appends to the caller's lists and offsets its
 * indices by the vertices already there, so several colliders can share one pair of lists. Spheres
 * and capsules go through a common ring builder; boxes and meshes transform their own corners and
 * correct the winding under a mirroring scale. The wire gizmo is drawn from the same triangles.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Gizmos.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace ib {
namespace {
// The registrations run as a side effect of initialising this constant; the returned value only
// gives it something to hold.
const bool reflected = [] {
    Reflect<Collider>().Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
    Reflect<BoxCollider>().Base<Collider>().Field("size", &BoxCollider::size);
    Reflect<SphereCollider>().Base<Collider>().Field("radius", &SphereCollider::radius);
    Reflect<CapsuleCollider>()
        .Base<Collider>()
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
    Reflect<MeshCollider>()
        .Base<Collider>()
        .Asset("mesh", &MeshCollider::mesh, "meshes")
        .Field("vertices", &MeshCollider::vertices)
        .Field("triangles", &MeshCollider::triangles);
    return true;
}();

constexpr int kSegments = 8;  // around a sphere or capsule
constexpr int kRings = 6;     // pole to pole

// A sphere-like surface: rings of points between two poles, where each ring's points are placed by
// `at(ring fraction in [0, 1] from bottom to top, angle)`. Wound so that the normals point out.
template <class At>
void AppendRings(std::vector<Vec3>& vertices, std::vector<int>& indices, At at) {
    const int base = static_cast<int>(vertices.size());
    // Both ends are included, so 7 rings of 8 points give 56 vertices. The first and last rings
    // shrink to a pole, where one triangle of each quad has practically no area.
    for (int r = 0; r <= kRings; ++r)
        for (int s = 0; s < kSegments; ++s)
            vertices.push_back(
                at(static_cast<float>(r) / kRings, 2 * Math::Pi * static_cast<float>(s) / kSegments));
    for (int r = 0; r < kRings; ++r)
        for (int s = 0; s < kSegments; ++s) {
            // The modulo closes the ring: for s = 7, b is point 0 of the same ring.
            int a = base + r * kSegments + s, b = base + r * kSegments + (s + 1) % kSegments;
            int c = a + kSegments, d = b + kSegments;
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
}

float MaxAbs3(const Vec3& v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}
}  // namespace

Collider::~Collider() {
    // Covers a collider destroyed while still registered or waiting to be; for others physics_ is
    // null.
    if (physics_) physics_->RemoveCollider(*this);
}

Ref<Rigidbody> Collider::attachedRigidbody() const {
    return entity().GetComponentInParent<Rigidbody>();
}

void Collider::OnEnable() {
    PhysicsWorld::Of(world()).AddCollider(*this);
}

void Collider::OnDisable() {
    if (physics_) physics_->RemoveCollider(*this);
}

void Collider::OnDrawGizmos(Gizmos& gizmos) {
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    AppendWorldTriangles(vertices, indices);
    gizmos.SetColor(isTrigger ? Color{0.4f, 0.8f, 1.0f, 1} : Color::Green());
    gizmos.DrawWireMesh(vertices, indices, Vec3(0));
}

void BoxCollider::AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    const Transform& t = transform();
    const int base = static_cast<int>(vertices.size());
    const Vec3 h = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the signs: i = 5 (binary 101) is the corner +x, -y, +z. The face
        // table below relies on this numbering.
        Vec3 corner(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        vertices.push_back(t.TransformPoint(center + corner));
    }
    // Two triangles per face, each as (a, b, c) with cross(b - a, c - a) pointing out.
    static const int faces[12][3] = {
        {0, 2, 1}, {1, 2, 3},  // -z
        {4, 5, 6}, {5, 7, 6},  // +z
        {0, 1, 4}, {1, 5, 4},  // -y
        {2, 6, 3}, {3, 6, 7},  // +y
        {0, 4, 2}, {2, 4, 6},  // -x
        {1, 3, 5}, {3, 7, 5},  // +x
    };
    // A mirroring scale turns the winding inside out: swap it back.
    const Vec3 s = t.lossyScale();
    // An odd number of negative axes mirrors, while two amount to a rotation: (-1, 1, 1) gives -1
    // and swaps, (-1, -1, 1) gives 1 and does not.
    const bool mirrored = s.x * s.y * s.z < 0;
    for (const auto& f : faces) {
        indices.push_back(base + f[0]);
        indices.push_back(base + (mirrored ? f[2] : f[1]));
        indices.push_back(base + (mirrored ? f[1] : f[2]));
    }
}

void SphereCollider::AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    const Transform& t = transform();
    const Vec3 c = t.TransformPoint(center);
    // Only the centre goes through the full transform, so the surface stays round under uneven
    // scale: radius 0.5 at scale (1, 3, 2) gives 1.5. With r never negative, the winding needs no
    // mirror check.
    const float r = std::abs(radius) * MaxAbs3(t.lossyScale());
    AppendRings(vertices, indices, [&](float f, float angle) {
        float polar = Math::Pi * (1 - f);  // bottom to top
        return c + r * Vec3(std::sin(polar) * std::cos(angle), std::cos(polar),
                            std::sin(polar) * std::sin(angle));
    });
}

void CapsuleCollider::AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    const Transform& t = transform();
    const Vec3 s = t.lossyScale();
    const int axis = std::clamp(direction, 0, 2);
    // The two axes across the capsule, wrapping round: for axis 1 these are 2 and 0. The larger
    // scale wins, which keeps the cross-section circular.
    const float across = std::max(std::abs(s[(axis + 1) % 3]), std::abs(s[(axis + 2) % 3]));
    const float r = std::abs(radius) * across;
    // The height includes the caps, so half the straight part is what the radius leaves: height 2
    // and radius 0.5 at scale 1 give 1 - 0.5 = 0.5. A height below two radii stops at 0, a sphere.
    const float half = std::max(0.0f, std::abs(height) * std::abs(s[axis]) * 0.5f - r);
    const Vec3 c = t.TransformPoint(center);
    const Quat q = t.rotation();
    // Capsule space has its axis along y; turn it onto x or z when asked.
    const Quat toAxis = axis == 0   ? Math::AngleAxis(-90, Axis::Forward)
                        : axis == 2 ? Math::AngleAxis(90, Axis::Right)
                                    : Math::Identity();
    AppendRings(vertices, indices, [&](float f, float angle) {
        float polar = Math::Pi * (1 - f);
        // The rings are pulled apart along the axis. Ring 3 of 6 (f = 0.5) counts as upper, so the
        // band between rings 2 and 3 spans the straight part.
        float y = std::cos(polar) * r + (f >= 0.5f ? half : -half);
        Vec3 local(std::sin(polar) * std::cos(angle) * r, y, std::sin(polar) * std::sin(angle) * r);
        // Scale is already in r and half, so only rotation and centre are applied here.
        return c + q * (toAxis * local);
    });
}

void MeshCollider::AppendWorldTriangles(std::vector<Vec3>& out, std::vector<int>& indices) const {
    const Mat4 m = transform().LocalToWorld();
    const int base = static_cast<int>(out.size());
    const int n = static_cast<int>(vertices.size());
    for (const Vec3& v : vertices) out.push_back(Vec3(m * Vec4(v, 1.0f)));
    const Vec3 s = transform().lossyScale();
    const bool mirrored = s.x * s.y * s.z < 0;
    // An incomplete triple at the end of the list is ignored.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        // Checked before base is added: a bad index could otherwise land on another collider's
        // vertex in the shared list. The whole triangle is dropped.
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        indices.push_back(base + a);
        indices.push_back(base + (mirrored ? c : b));
        indices.push_back(base + (mirrored ? b : c));
    }
}

}  // namespace ib
