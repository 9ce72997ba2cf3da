#pragma once
// A camera: the view from its entity (x right, y up, looking along +z, left-handed as the engine's
// axes), perspective or orthographic, onto its rect of the screen (the whole screen by default).
// Enabled cameras are kept in a registry in the order they were enabled (a scene load enables them in
// hierarchy order), so finding the main camera never searches the scene.
//
// Screen points are in pixels of the whole screen, x from the left and y from the bottom, whatever the
// camera's rect; their z is the depth along the camera's forward axis [metres].

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/render/Frustum.h"
#include "platform/render/ViewportRect.h"

namespace ib {

/// A half-line: `origin` plus t × `direction` (unit length) for t >= 0.
struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};
    /// The point `distance` [metres] along the ray.
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Behaviour {
public:
    /// Vertical field of view [degrees, (0, 180)].
    float fieldOfView = 60;
    /// Near and far clip distances [metres, 0 < near < far].
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    /// Draw order among cameras: lower draws first.
    float depth = 0;
    /// The part of the screen the camera draws into [fractions of the screen].
    ViewportRect rect;
    /// Parallel projection instead of perspective; `fieldOfView` is then unused.
    bool orthographic = false;
    /// Half the height of the orthographic view [metres, > 0].
    float orthographicSize = 5;

    /// A rectangle of screen pixels: the bottom-left corner and the extent [pixels].
    struct PixelRect {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const PixelRect&) const = default;
    };

    /// Joins the registry of enabled cameras (and leaves it).
    void OnEnable() override;
    void OnDisable() override;

    /// The first enabled camera of the current world whose entity is tagged "MainCamera", else its
    /// first enabled camera, else empty.
    static Ref<Camera> main();
    /// The enabled cameras of every world, in the order they were enabled.
    static const std::vector<Ref<Camera>>& allCameras();

    /// `rect` on the current screen, rounded to whole pixels and cut to the screen; a width or height
    /// of 0 means the camera draws nothing.
    PixelRect pixelRect() const;
    /// Width / height of the camera's rect on the screen.
    float aspect() const;
    /// World → camera space (the inverse of the entity's position and rotation; scale ignored).
    Mat4 worldToCameraMatrix() const;
    /// Camera space → clip space (OpenGL clip volume, z in [-1, 1] from near to far).
    Mat4 projectionMatrix() const;
    /// The volume the camera sees, for culling (what the renderer draws of the scene).
    Frustum frustum() const;

    /// The screen point of `world` (see the top of the file). Points behind the camera get a
    /// negative z; their x and y are mirrored, as the projection makes them.
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    /// The world point at screen point (x, y) and depth z [metres along forward].
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    /// The ray from the near plane through screen point (x, y) (z is ignored).
    Ray ScreenPointToRay(const Vec3& screen) const;

private:
    float Near() const;
    float Far() const;
    float Fov() const;
    float OrthoSize() const;
    // Screen point → the camera's normalised device x and y, in [-1, 1] across its rect.
    Vec2 ToNdc(const Vec3& screen) const;
    // Half the view's extent at depth 1 (perspective) or at any depth (orthographic) [metres].
    Vec2 HalfExtent() const;
};

}  // namespace ib
