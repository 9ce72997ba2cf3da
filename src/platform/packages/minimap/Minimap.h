#pragma once
// A top-down map that follows one entity (the player). The map is north-up: its u axis is world +x,
// its v axis world +z, and the followed entity sits at the centre. On a canvas it draws as a framed
// square over its rect showing a parallel view of the scene from `height` above the target
// (ViewMatrix, ProjectionMatrix, drawn into a render texture of the square's size every
// kRefreshFrames frames and shifted by how far the target moved since), with each icon as a dot
// (or its sprite) at WorldToMap of its entity; without a target, plain ground.

#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/ui/Graphic.h"

namespace ib {

class Entity;
class MapIcon;

class Minimap : public Graphic {
public:
    Ref<Entity> target;  // the entity the map follows
    float height = 50;   // the map camera's height above the target [metres]
    float size = 60;     // the width and depth of ground the map shows [metres, > 0]

    /// Follows `entity` from now on.
    void Follow(Entity& entity) { target = Ref<Entity>(entity); }

    /// The icons on the map: MapIcons that are enabled on active entities in this world and not yet
    /// removed. Icons removed with MapIcon::Remove() stay listed until the end of that frame. The
    /// list is owned by the world and valid until the next frame; no allocation.
    const std::vector<Ref<MapIcon>>& icons() const;

    /// Where world point `world` falls on the map, in [0, 1]² (0.5, 0.5 = the target; points off
    /// the map are clamped to its edge). Throws MissingReference without a target.
    Vec2 WorldToMap(Vec3 world) const;
    /// Whether `world` lies on the map (inside the `size` square around the target).
    bool IsOnMap(Vec3 world) const;

    /// Where the map looks down from: `height` above the target [world]. Throws MissingReference
    /// without a target.
    Vec3 EyePosition() const;
    /// World → the map's view space, looking straight down from EyePosition: x is world +x, y is
    /// world +z, z the depth below the eye (left-handed, as a camera's). Throws MissingReference
    /// without a target.
    Mat4 ViewMatrix() const;
    /// The map's view space → clip space: a parallel projection of a square `size` across, reaching
    /// from just below the eye to far below the target, so ViewMatrix then this puts WorldToMap's
    /// (0.5, 0.5) at the clip centre.
    Mat4 ProjectionMatrix() const;

    void Draw(UiPainter& painter, const Rect& screen) const override;
    Layer layer() const override { return Layer::Content; }

    /// The map's picture of the scene is drawn anew every this many frames: in between, the ground
    /// moves by less than a pixel or two and the icons, drawn every frame, show what moves.
    static constexpr int kRefreshFrames = 4;

private:
    mutable Vec3 drawnCentre_{0, 0, 0};  // where the target stood when the picture was drawn
};

}  // namespace ib
