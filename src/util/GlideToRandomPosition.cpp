/*
 * Each frame moves the object toward the picker's latest point, raised by `height`, and turns it
 * to face the horizontal part of the way.
 */
#include "util/GlideToRandomPosition.h"

#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/math/Math.h"
#include "util/RandomPosition.h"

namespace ib {

void GlideToRandomPosition::OnStart() {
    if (!picker) picker = GetComponentInParent<RandomPosition>();
}

void GlideToRandomPosition::OnFrame() {
    const RandomPosition* from = picker.Get();
    // Before the first pick `pos` is still the world origin; without this test the object would
    // glide there.
    if (!from || from->picks == 0) return;
    Transform& t = transform();
    const Vec3 goal = from->pos + Vec3(0, height, 0);
    const Vec3 here = t.position();
    const Vec3 way = goal - here;
    // The limit is a squared length: within 1 mm of the goal nothing moves or turns.
    if (glm::dot(way, way) < 1e-6f) return;
    t.SetPosition(Math::MoveTowards(here, goal, speed * Time::Delta()));
    const Vec3 level(way.x, 0, way.z);
    // A purely vertical way has no heading, and normalizing its zero-length level part would give
    // NaN, so the old rotation stays.
    if (glm::dot(level, level) > 1e-6f) t.SetRotation(Math::LookRotation(glm::normalize(level)));
}

namespace {
const bool reflected = [] {
    Reflect<GlideToRandomPosition>()
        .Field("picker", &GlideToRandomPosition::picker)
        .Field("speed", &GlideToRandomPosition::speed)
        .Field("height", &GlideToRandomPosition::height);
    return true;
}();
}  // namespace

}  // namespace ib
