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
        .Field("depth", &Camera::depth);
    return true;
}();

std::vector<Ref<Camera>>& Registry() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}

constexpr float kMinW = 1e-6f;
}  // namespace

void Camera::OnEnable() { Registry().emplace_back(this); }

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
    for (const Ref<Camera>& ref : Registry()) {
        Camera* c = ref.Get();
        if (!c || &c->world() != world) continue;
        if (c->entity().CompareTag("MainCamera")) return Ref<Camera>(c);
        if (!first) first = c;
    }
    return Ref<Camera>(first);
}

const std::vector<Ref<Camera>>& Camera::allCameras() { return Registry(); }

float Camera::aspect() const { return Screen::aspect(); }

// Scene values can be anything: keep the projection finite whatever they are.
float Camera::Near() const { return std::isfinite(nearClipPlane) ? std::max(nearClipPlane, 1e-4f) : 0.3f; }
float Camera::Far() const {
    float n = Near();
    return std::isfinite(farClipPlane) && farClipPlane > n * 1.0001f ? farClipPlane : n * 2 + 1;
}
float Camera::Fov() const { return std::isfinite(fieldOfView) ? Math::Clamp(fieldOfView, 0.01f, 179.0f) : 60.0f; }

Mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    Mat4 pose = glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(pose);
}

Mat4 Camera::projectionMatrix() const {
    return glm::perspectiveLH_NO(Fov() * Math::Deg2Rad, aspect(), Near(), Far());
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    Vec4 view = worldToCameraMatrix() * Vec4(world, 1);
    Vec4 clip = projectionMatrix() * view;
    float w = clip.w;
    if (std::fabs(w) < kMinW) w = w < 0 ? -kMinW : kMinW;
    float x = (clip.x / w * 0.5f + 0.5f) * static_cast<float>(Screen::width());
    float y = (clip.y / w * 0.5f + 0.5f) * static_cast<float>(Screen::height());
    return {x, y, view.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    // Through the view-space point at depth z: undo the perspective divide by hand.
    float nx = screen.x / static_cast<float>(Screen::width()) * 2 - 1;
    float ny = screen.y / static_cast<float>(Screen::height()) * 2 - 1;
    float tanHalf = std::tan(Fov() * Math::Deg2Rad * 0.5f);
    Vec3 view(nx * tanHalf * aspect() * screen.z, ny * tanHalf * screen.z, screen.z);
    const Transform& t = transform();
    return t.position() + t.rotation() * view;
}

Ray Camera::ScreenPointToRay(const Vec3& screen) const {
    float nx = screen.x / static_cast<float>(Screen::width()) * 2 - 1;
    float ny = screen.y / static_cast<float>(Screen::height()) * 2 - 1;
    float tanHalf = std::tan(Fov() * Math::Deg2Rad * 0.5f);
    Vec3 dirView(nx * tanHalf * aspect(), ny * tanHalf, 1);  // the point at depth 1
    const Transform& t = transform();
    Quat q = t.rotation();
    Ray ray;
    ray.origin = t.position() + q * (dirView * Near());
    ray.direction = glm::normalize(q * dirView);
    return ray;
}

}  // namespace ib
