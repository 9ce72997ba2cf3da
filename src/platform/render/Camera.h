#pragma once
// A perspective camera: the view from its entity (x right, y up, looking along +z, left-handed as the
// engine's axes) onto the whole screen. Enabled cameras are kept in a registry in the order they were
// enabled (a scene load enables them in hierarchy order), so finding the main camera never searches
// the scene.
//
// Screen points are in pixels, x from the left and y from the bottom of the screen; their z is the
// depth along the camera's forward axis [world units].

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace ib {

/// A half-line: `origin` plus t × `direction` (unit length) for t >= 0.
struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};
    /// The point `distance` [world units] along the ray.
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Behaviour {
public:
    /// Vertical field of view [degrees, (0, 180)].
    float fieldOfView = 60;
    /// Near and far clip distances [world units, 0 < near < far].
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    /// Draw order among cameras: lower draws first.
    float depth = 0;

    /// Joins the registry of enabled cameras (and leaves it).
    void OnEnable() override;
    void OnDisable() override;

    /// The first enabled camera of the current world whose entity is tagged "MainCamera", else its
    /// first enabled camera, else empty.
    static Ref<Camera> main();
    /// The enabled cameras of every world, in the order they were enabled.
    static const std::vector<Ref<Camera>>& allCameras();

    /// Screen width / height.
    float aspect() const;
    /// World → camera space (the inverse of the entity's position and rotation; scale ignored).
    Mat4 worldToCameraMatrix() const;
    /// Camera space → clip space (OpenGL clip volume, z in [-1, 1] from near to far).
    Mat4 projectionMatrix() const;

    /// The screen point of `world` (see the top of the file). Points behind the camera get a
    /// negative z; their x and y are mirrored, as the projection makes them.
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    /// The world point at screen point (x, y) and depth z [world units along forward].
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    /// The ray from the near plane through screen point (x, y) (z is ignored).
    Ray ScreenPointToRay(const Vec3& screen) const;

private:
    float Near() const;
    float Far() const;
    float Fov() const;
};

}  // namespace ib
