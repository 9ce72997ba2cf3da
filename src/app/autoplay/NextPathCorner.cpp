#include "app/autoplay/NextPathCorner.h"

#include <limits>

namespace ib {
namespace {

Vec2 Ground(const Vec3& v) {
    return {v.x, v.z};
}

// Distance on the ground plane from `p` to the leg a-b.
float DistanceToLeg(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    const float t = length2 > 0 ? glm::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

}  // namespace

Vec3 NextPathCorner(const std::vector<Vec3>& corners, const Vec3& from, const Vec3& to, float reached) {
    if (corners.size() < 2) return to;
    const Vec2 at = Ground(from);
    size_t leg = 0;
    float best = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i + 1 < corners.size(); ++i) {
        const float d = DistanceToLeg(at, Ground(corners[i]), Ground(corners[i + 1]));
        if (d <= best) {  // of equals the later leg: the walk is past the corner they share
            best = d;
            leg = i;
        }
    }
    size_t next = leg + 1;
    if (glm::length(Ground(corners[next]) - at) <= reached && next + 1 < corners.size()) ++next;
    return corners[next];
}

}  // namespace ib
