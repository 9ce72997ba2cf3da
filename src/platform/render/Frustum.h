#pragma once
// The volume a view-projection matrix sees, as six planes facing inward, for culling: a bounding
// sphere is outside when it lies wholly behind one plane. Conservative: a sphere near a corner may
// pass although it misses the volume (it is drawn, never wrongly dropped).

#include <array>

#include "platform/math/Math.h"

namespace ib {

class Frustum {
public:
    /// Everything passes (no planes).
    Frustum() = default;
    /// The volume of `viewProj` (OpenGL clip volume, z in [-1, 1]).
    explicit Frustum(const Mat4& viewProj);

    /// Whether a sphere at `centre` [world] with `radius` [metres, >= 0] may be seen.
    bool Intersects(const Vec3& centre, float radius) const;

private:
    // xyz: the inward unit normal, w: the offset (inside when dot(n, p) + w >= 0).
    std::array<Vec4, 6> planes_{};
    bool everything_ = true;
};

}  // namespace ib
