#pragma once
// The editor-drawing sink: behaviours draw lines, wire spheres and wire meshes into it from
// OnDrawGizmos while drawing is on (a debug switch of the renderer). The calls are kept as a list
// for the frame; the renderer draws them and tests read them. No library behind it.

#include <cstddef>
#include <vector>

#include "platform/math/Math.h"

namespace ib {

class World;

class Gizmos {
public:
    enum class Shape { Line, WireSphere, WireMesh };

    /// One recorded call. Lines use `a`, `b`; spheres `a` (centre) and `radius`; meshes the pose
    /// (`a` position, `rotation`, `scale`) and their range in vertices() and indices().
    struct Call {
        Shape shape = Shape::Line;
        Color color;
        Vec3 a{0, 0, 0};
        Vec3 b{0, 0, 0};
        float radius = 0;
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1, 1, 1};
        size_t firstVertex = 0, vertexCount = 0;
        size_t firstIndex = 0, indexCount = 0;
    };

    /// Turns drawing on or off for every sink [default off]; while off, draw calls record nothing.
    static void SetEnabled(bool on);
    static bool IsEnabled();

    /// The colour of the calls that follow [default white].
    void SetColor(const Color& color) { color_ = color; }
    const Color& color() const { return color_; }

    /// A line between two world points.
    void DrawLine(const Vec3& a, const Vec3& b);
    /// A wire sphere of `radius` [metres, >= 0] around a world point.
    void DrawWireSphere(const Vec3& center, float radius);
    /// A wire mesh: `vertices` in mesh space, `indices` three per triangle (copied; out-of-range
    /// indices are dropped with their triangle), placed at `position`, `rotation`, `scale`.
    void DrawWireMesh(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                      const Vec3& position, const Quat& rotation = Quat(1, 0, 0, 0),
                      const Vec3& scale = Vec3(1));

    /// The calls recorded since the last Clear, in order.
    const std::vector<Call>& calls() const { return calls_; }
    /// The vertex and index data of the recorded wire meshes (see Call).
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    /// Forgets the recorded calls (keeps the memory, so a steady frame allocates nothing) and
    /// resets the colour to white.
    void Clear();

    /// When drawing is on: clears `sink`, then runs OnDrawGizmos(sink) on every enabled behaviour
    /// of an active entity whose type overrides it, in hierarchy order (each call guarded). Returns
    /// the number of behaviours called. Walks the whole scene: meant for debug drawing only.
    static size_t DrawWorld(World& world, Gizmos& sink);

private:
    Color color_;
    std::vector<Call> calls_;
    std::vector<Vec3> vertices_;
    std::vector<int> indices_;
};

}  // namespace ib
