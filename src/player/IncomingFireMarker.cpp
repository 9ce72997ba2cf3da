/*
 * Remembers recent shots fired at the hero from outside the camera's view and paints a fading
 * wedge for each on a ring round the screen's centre. Report hands a shot to the live marker in
 * instance_, where Add drops shooters in view and stores the rest in a small ring buffer. Draw
 * then ages the stored shots against game time and recomputes every bearing from the camera's
 * present pose, so a wedge swings round as the player turns.
 */
#include "player/IncomingFireMarker.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiPainter.h"

namespace ib {
namespace {
const bool reflected = [] {
    Reflect<IncomingFireMarker>()
        .Field("lifetime", &IncomingFireMarker::lifetime)
        .Field("ringRadius", &IncomingFireMarker::ringRadius)
        .Field("wedgeSize", &IncomingFireMarker::wedgeSize)
        .Field("color", &IncomingFireMarker::color);
    return true;
}();

// Whether `world` shows inside the main camera's view.
bool InView(const Camera& cam, const Vec3& world) {
    const Vec3 p = cam.WorldToScreenPoint(world);
    // A positive depth is needed first: a point behind the camera can still project to coordinates
    // inside the screen.
    return p.z > 0 && p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(Screen::width()) &&
           p.y <= static_cast<float>(Screen::height());
}
}  // namespace

void IncomingFireMarker::Report(const Vec3& shooter) {
    // Without a marker, or with it disabled, the shot is dropped and not kept for later.
    if (IncomingFireMarker* marker = instance_.Get(); marker && marker->isActiveAndEnabled())
        marker->Add(shooter);
}

float IncomingFireMarker::Bearing(const Vec3& eye, const Vec3& forward, const Vec3& target) {
    // The small z term keeps normalize from dividing by zero when the camera looks straight up or
    // down.
    const Vec3 ahead = glm::normalize(Vec3(forward.x, 0, forward.z) + Vec3(0, 0, 1e-6f));
    const Vec3 right(ahead.z, 0, -ahead.x);  // left-handed, y up: +x is right of +z
    const Vec3 to = target - eye;
    // Both axes are horizontal, so height differences drop out of the dot products. Facing +z, a
    // target at +x gives atan2(1, 0), which is 90 degrees.
    return std::atan2(glm::dot(to, right), glm::dot(to, ahead)) * Math::Rad2Deg;
}

int IncomingFireMarker::shown() const {
    const double now = Time::Now();
    int n = 0;
    // Unused slots carry a time of -1e9, so they count as long expired.
    for (const Shot& s : shots_) n += now - s.at < lifetime ? 1 : 0;
    return n;
}

void IncomingFireMarker::OnStart() {
    instance_ = Ref<IncomingFireMarker>(this);
}

void IncomingFireMarker::OnDestroy() {
    // Clears the reference only if it is still this marker, so a newer one that has registered
    // stays in place.
    if (instance_.Get() == this) instance_ = nullptr;
}

void IncomingFireMarker::Add(const Vec3& shooter) {
    if (const Ref<Camera> cam = Camera::main(); cam && InView(*cam, shooter)) return;
    shots_[next_] = {shooter, Time::Now()};
    // Wraps round the fixed slots, which makes the next write land on the oldest shot.
    next_ = (next_ + 1) % kSlots;
}

void IncomingFireMarker::Draw(UiPainter& painter, const Rect& screen) const {
    const Ref<Camera> cam = Camera::main();
    if (!cam) return;
    if (!spritesLoaded_) {
        // The sprites are fetched on the first draw, since that is where a painter is at hand.
        for (int k = 0; k < kDirections; ++k)
            sprites_[static_cast<size_t>(k)] = painter.Sprite("threat_" + std::to_string(k) + ".png");
        spritesLoaded_ = true;
    }
    const double now = Time::Now();
    const Transform& view = cam->transform();
    const float radius = ringRadius * std::min(screen.size().x, screen.size().y);
    for (const Shot& s : shots_) {
        const double age = now - s.at;
        if (!(age >= 0 && age < lifetime)) continue;
        const float bearing = Bearing(view.position(), view.forward(), s.from);
        const float a = bearing * Math::Deg2Rad;
        // Bearing 0 lies along +y from the centre, and positive bearings move the wedge towards
        // +x.
        const Vec2 at = screen.center() + Vec2(std::sin(a), std::cos(a)) * radius;
        // Rounds to the nearest of 16 steps of 22.5 degrees; the second modulo lifts negatives
        // into range: -45 gives -2, then 14.
        const int direction =
            (static_cast<int>(std::lround(bearing / 22.5f)) % kDirections + kDirections) % kDirections;
        Color tint = color;
        tint.a *= static_cast<float>(1 - age / lifetime);
        painter.Quad(Rect::Square(at, wedgeSize * painter.scale()), tint,
                     sprites_[static_cast<size_t>(direction)]);
    }
}

}  // namespace ib
