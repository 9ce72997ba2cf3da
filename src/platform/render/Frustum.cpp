#include "platform/render/Frustum.h"

#include <cmath>

namespace ib {

Frustum::Frustum(const Mat4& viewProj) : everything_(false) {
    // Rows of the matrix combine into the clip planes (-w <= x, y, z <= w).
    const Vec4 row0(viewProj[0][0], viewProj[1][0], viewProj[2][0], viewProj[3][0]);
    const Vec4 row1(viewProj[0][1], viewProj[1][1], viewProj[2][1], viewProj[3][1]);
    const Vec4 row2(viewProj[0][2], viewProj[1][2], viewProj[2][2], viewProj[3][2]);
    const Vec4 row3(viewProj[0][3], viewProj[1][3], viewProj[2][3], viewProj[3][3]);
    planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (Vec4& p : planes_) {
        const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        // A degenerate plane (a broken matrix) culls nothing rather than everything.
        p = length > 1e-12f && std::isfinite(length) ? p / length : Vec4(0, 0, 0, 1);
    }
}

bool Frustum::Intersects(const Vec3& centre, float radius) const {
    if (everything_) return true;
    for (const Vec4& p : planes_)
        if (p.x * centre.x + p.y * centre.y + p.z * centre.z + p.w < -radius) return false;
    return true;
}

}  // namespace ib
