#pragma once
// A view of the scene drawn outside the cameras' loop, into a render texture (Renderer::DrawView):
// a top-down map, a picture in picture. Plain data: the matrices a camera would give, and what to
// show behind the meshes.

#include "platform/math/Math.h"

namespace ib {

struct SceneView {
    /// World → view space (x right, y up, looking along +z, as Camera::worldToCameraMatrix).
    Mat4 view{1};
    /// View → clip space (OpenGL clip volume, as Camera::projectionMatrix).
    Mat4 projection{1};
    /// Where the view looks from [world], for fog and for ordering see-through meshes.
    Vec3 eye{0, 0, 0};
    /// Whether the projection is parallel: see-through meshes are then ordered by depth along the
    /// view instead of by distance from the eye.
    bool orthographic = false;
    /// What shows where no mesh is (its alpha stays in the texture); the sky's gradient instead
    /// when `sky`.
    Color background = Color::Black();
    bool sky = false;
    /// Whether the scene's fog applies.
    bool fog = false;
    /// How many frames old the picture may be: the view is drawn again into the same texture only
    /// once this many frames have passed since it last was (1: every frame). A map that barely
    /// changes from one frame to the next needs no new picture every frame.
    int refreshFrames = 1;
};

}  // namespace ib
