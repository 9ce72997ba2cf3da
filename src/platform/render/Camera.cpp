/*
 * Keeps the list of enabled cameras and converts between world space, clip space and screen
 * pixels. The conversions build on pixelRect and on the sanitised Near, Far, Fov and OrthoSize, so
 * matrices, frustum and rays agree even when the raw fields are unusable. World points go out
 * through the view and projection matrices. Screen points come back through ToNdc and HalfExtent,
 * without inverting a projection.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/render/Screen.h"

namespace ib {
namespace {
const bool reflected = [] {
    Reflect<Camera>()
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("rect", &Camera::rect)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize);
    // The type of the rect field is registered here as well, so its parts are reflected along with
    // the camera.
    Reflect<ViewportRect>()
        .Field("x", &ViewportRect::x)
        .Field("y", &ViewportRect::y)
        .Field("width", &ViewportRect::width)
        .Field("height", &ViewportRect::height);
    return true;
}();

// A function-local static is built on first use, so the list exists whatever the order of static
// initialisation.
std::vector<Ref<Camera>>& Registry() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}

constexpr float kMinW = 1e-6f;
}  // namespace

void Camera::OnEnable() {
    Registry().emplace_back(this);
}

void Camera::OnDisable() {
    auto& r = Registry();
    Ref<Camera> self(this);
    // Drop this one and any left by destroyed worlds.
    std::erase_if(r, [&](const Ref<Camera>& c) { return c == self || !c; });
}

Ref<Camera> Camera::main() {
    World* world = World::TryCurrent();
    if (!world) return {};
    Camera* first = nullptr;
    // One pass serves both rules: a tagged camera returns at once, while the first untagged one is
    // remembered as the fallback.
    for (const Ref<Camera>& ref : Registry()) {
        Camera* c = ref.Get();
        // The list spans all worlds and can hold references whose camera is gone, so both are
        // checked.
        if (!c || &c->world() != world) continue;
        if (c->entity().CompareTag("MainCamera")) return Ref<Camera>(c);
        if (!first) first = c;
    }
    return Ref<Camera>(first);
}

// This is the live list, not a copy: enabling or disabling a camera while iterating over it
// changes it underfoot.
const std::vector<Ref<Camera>>& Camera::allCameras() {
    return Registry();
}

Camera::PixelRect Camera::pixelRect() const {
    // Scene values can be anything: cut the rect to the screen, and read nonsense as its edge.
    auto fraction = [](float v, float fallback) { return std::isfinite(v) ? Math::Clamp01(v) : fallback; };
    const float x0 = fraction(rect.x, 0), y0 = fraction(rect.y, 0);
    // The far edges are clamped, not the size: x 0.75 with width 0.5 ends at 1 and keeps a quarter
    // of the screen.
    const float x1 = fraction(rect.x + rect.width, 1), y1 = fraction(rect.y + rect.height, 1);
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // Rounding edges instead of sizes lets neighbouring rects meet without a gap or overlap: on
    // 101 pixels, two halves become 0 to 51 and 51 to 101.
    const int px0 = static_cast<int>(std::lround(x0 * w)), py0 = static_cast<int>(std::lround(y0 * h));
    const int px1 = static_cast<int>(std::lround(x1 * w)), py1 = static_cast<int>(std::lround(y1 * h));
    return {px0, py0, std::max(px1 - px0, 0), std::max(py1 - py0, 0)};
}

float Camera::aspect() const {
    const PixelRect r = pixelRect();
    // An empty rect counts as one pixel, which keeps the division and the projection finite.
    return static_cast<float>(std::max(r.width, 1)) / static_cast<float>(std::max(r.height, 1));
}

// Scene values can be anything: keep the projection finite whatever they are.
float Camera::Near() const {
    return std::isfinite(nearClipPlane) ? std::max(nearClipPlane, 1e-4f) : 0.3f;
}
float Camera::Far() const {
    float n = Near();
    // The far plane must lie beyond the near one: near 0.3 with far 0.2 gives 1.6 instead.
    return std::isfinite(farClipPlane) && farClipPlane > n * 1.0001f ? farClipPlane : n * 2 + 1;
}
float Camera::Fov() const {
    // The limits keep the tangent of the half angle above zero and finite; it diverges at 180
    // degrees.
    return std::isfinite(fieldOfView) ? Math::Clamp(fieldOfView, 0.01f, 179.0f) : 60.0f;
}
float Camera::OrthoSize() const {
    return std::isfinite(orthographicSize) && orthographicSize > 1e-4f ? orthographicSize : 5.0f;
}

Vec2 Camera::HalfExtent() const {
    // A 90 degree view has a half height of 1 at depth 1; with aspect 2 the half width is 2.
    const float half = orthographic ? OrthoSize() : std::tan(Fov() * Math::Deg2Rad * 0.5f);
    return {half * aspect(), half};
}

Vec2 Camera::ToNdc(const Vec3& screen) const {
    const PixelRect r = pixelRect();
    // For a rect starting at x 100 and 200 wide, screen x 200 gives 0.5 * 2 - 1 = 0, the centre.
    return {(screen.x - static_cast<float>(r.x)) / static_cast<float>(std::max(r.width, 1)) * 2 - 1,
            (screen.y - static_cast<float>(r.y)) / static_cast<float>(std::max(r.height, 1)) * 2 - 1};
}

Mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    Mat4 pose = glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(pose);
}

Mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        const Vec2 half = HalfExtent();
        return glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, Near(), Far());
    }
    return glm::perspectiveLH_NO(Fov() * Math::Deg2Rad, aspect(), Near(), Far());
}

Frustum Camera::frustum() const {
    return Frustum(projectionMatrix() * worldToCameraMatrix());
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    Vec4 view = worldToCameraMatrix() * Vec4(world, 1);
    Vec4 clip = projectionMatrix() * view;
    float w = clip.w;
    // In perspective, w is 0 for a point level with the camera. Moving it to a tiny value avoids
    // dividing by zero, and keeping its sign preserves the mirroring behind the camera.
    if (std::fabs(w) < kMinW) w = w < 0 ? -kMinW : kMinW;
    const PixelRect r = pixelRect();
    float x = static_cast<float>(r.x) + (clip.x / w * 0.5f + 0.5f) * static_cast<float>(std::max(r.width, 1));
    float y =
        static_cast<float>(r.y) + (clip.y / w * 0.5f + 0.5f) * static_cast<float>(std::max(r.height, 1));
    // Returns the view depth, not the clip depth, so the result can be passed back to
    // ScreenToWorldPoint.
    return {x, y, view.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    // Through the view-space point at depth z: undo the projection by hand.
    const Vec2 ndc = ToNdc(screen), half = HalfExtent();
    const float spread = orthographic ? 1.0f : screen.z;  // perspective views widen with depth
    // With a 90 degree square view, ndc x 0.5 at depth 10 lands 5 m to the right.
    Vec3 view(ndc.x * half.x * spread, ndc.y * half.y * spread, screen.z);
    const Transform& t = transform();
    return t.position() + t.rotation() * view;
}

Ray Camera::ScreenPointToRay(const Vec3& screen) const {
    const Vec2 ndc = ToNdc(screen), half = HalfExtent();
    const Transform& t = transform();
    Quat q = t.rotation();
    Ray ray;
    if (orthographic) {
        // Parallel rays: every point of the near plane looks straight ahead.
        ray.origin = t.position() + q * Vec3(ndc.x * half.x, ndc.y * half.y, Near());
        ray.direction = glm::normalize(q * Vec3(0, 0, 1));
        return ray;
    }
    Vec3 dirView(ndc.x * half.x, ndc.y * half.y, 1);  // the point at depth 1
    // The unnormalised direction has z 1, so scaling by Near lands exactly on the near plane. A
    // unit vector would fall short of it away from the centre.
    ray.origin = t.position() + q * (dirView * Near());
    ray.direction = glm::normalize(q * dirView);
    return ray;
}

}  // namespace ib
