/*
 * Records debug shapes into flat lists, and walks a world so that its behaviours can add theirs.
 * One switch governs all sinks and is checked before anything is recorded. Wire meshes share a
 * single vertex and a single index list, and each call keeps its own range in them.
 */
#include "platform/core/Gizmos.h"

#include "platform/core/Hooks.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/World.h"

namespace ib {
namespace {
bool g_enabled = false;
}  // namespace

void Gizmos::SetEnabled(bool on) {
    g_enabled = on;
}
bool Gizmos::IsEnabled() {
    return g_enabled;
}

void Gizmos::DrawLine(const Vec3& a, const Vec3& b) {
    if (!g_enabled) return;
    Call c;
    c.shape = Shape::Line;
    c.color = color_;
    c.a = a;
    c.b = b;
    calls_.push_back(c);
}

void Gizmos::DrawWireSphere(const Vec3& center, float radius) {
    if (!g_enabled) return;
    Call c;
    c.shape = Shape::WireSphere;
    c.color = color_;
    c.a = center;
    // A negative or NaN radius fails the comparison and is stored as 0.
    c.radius = radius > 0 ? radius : 0;
    calls_.push_back(c);
}

void Gizmos::DrawWireMesh(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                          const Vec3& position, const Quat& rotation, const Vec3& scale) {
    if (!g_enabled) return;
    Call c;
    c.shape = Shape::WireMesh;
    c.color = color_;
    c.a = position;
    c.rotation = rotation;
    c.scale = scale;
    c.firstVertex = vertices_.size();
    c.vertexCount = vertices.size();
    c.firstIndex = indices_.size();
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    const int n = static_cast<int>(vertices.size());
    // One or two leftover indices at the end are ignored: with 7 indices the loop runs for 0 and 3
    // only.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        int a = indices[i], b = indices[i + 1], d = indices[i + 2];
        if (a < 0 || b < 0 || d < 0 || a >= n || b >= n || d >= n)
            continue;  // a broken triangle draws nothing
        // Indices stay relative to the mesh's own vertices, so a reader must add firstVertex: with
        // firstVertex 8, a stored 0 means vertices()[8].
        indices_.push_back(a);
        indices_.push_back(b);
        indices_.push_back(d);
    }
    // Taken after filtering, so 6 indices with one broken triangle count as 3.
    c.indexCount = indices_.size() - c.firstIndex;
    calls_.push_back(c);
}

void Gizmos::Clear() {
    calls_.clear();
    vertices_.clear();
    indices_.clear();
    color_ = Color::White();
}

size_t Gizmos::DrawWorld(World& world, Gizmos& sink) {
    // Returns before Clear, so a sink filled earlier keeps its calls while drawing is off.
    if (!g_enabled) return 0;
    sink.Clear();
    size_t called = 0;
    world.VisitActive([&](Entity& e) {
        // components() returns a copy, so a hook that adds a component does not disturb this loop.
        for (Component* c : e.components()) {
            if (!(c->type().hooks & kHookDrawGizmos)) continue;
            auto* b = dynamic_cast<Behaviour*>(c);
            if (!b || !b->isActiveAndEnabled()) continue;
            // Counted before the guarded call, so a behaviour whose hook throws is included.
            ++called;
            world.Guard(*b, "OnDrawGizmos", [&] { b->OnDrawGizmos(sink); });
        }
        return false;
    });
    return called;
}

}  // namespace ib
