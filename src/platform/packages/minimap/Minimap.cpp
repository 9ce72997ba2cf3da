#include "platform/packages/minimap/Minimap.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/packages/minimap/MapIcon.h"
#include "platform/packages/minimap/MinimapSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneView.h"
#include "platform/ui/UiPainter.h"

namespace ib {

namespace {
const bool reflected = [] {
    Reflect<Minimap>()
        .Field("target", &Minimap::target)
        .Field("height", &Minimap::height)
        .Field("size", &Minimap::size);
    return true;
}();

// Scene values can be anything: a bad size must not divide by zero, a bad height not lose the view.
float Span(const Minimap& map) {
    return std::isfinite(map.size) && map.size > 0 ? map.size : 1;
}
float Height(const Minimap& map) {
    return std::isfinite(map.height) && map.height > 0.1f ? map.height : 50;
}
constexpr float kNear = 0.05f;
constexpr float kDepthBelowTarget = 500;               // [metres]: a level's ground lies well within
constexpr Color kMapGround{0.16f, 0.3f, 0.2f, 0.85f};  // where the map view shows no mesh
constexpr Color kMapEdge{0.05f, 0.08f, 0.06f, 0.9f};

// Map offset of `world` from the target, in map widths (0 = centre, ±0.5 = edge).
Vec2 Offset(const Minimap& map, Vec3 world) {
    const Vec3 centre = map.target->transform().position();
    const float span = Span(map);
    return {(world.x - centre.x) / span, (world.z - centre.z) / span};
}
}  // namespace

const std::vector<Ref<MapIcon>>& Minimap::icons() const {
    return MinimapSystem::Of(world()).icons();
}

Vec2 Minimap::WorldToMap(Vec3 world) const {
    const Vec2 o = Offset(*this, world);
    return {Math::Clamp01(0.5f + o.x), Math::Clamp01(0.5f + o.y)};
}

bool Minimap::IsOnMap(Vec3 world) const {
    const Vec2 o = Offset(*this, world);
    return std::abs(o.x) <= 0.5f && std::abs(o.y) <= 0.5f;
}

Vec3 Minimap::EyePosition() const {
    return target->transform().position() + Vec3(0, Height(*this), 0);
}

Mat4 Minimap::ViewMatrix() const {
    const Vec3 eye = EyePosition();
    // Down the -y axis with +z (north) up the view; left-handed, so +x comes out to the right.
    return glm::lookAtLH(eye, eye - Vec3(0, 1, 0), Vec3(0, 0, 1));
}

Mat4 Minimap::ProjectionMatrix() const {
    const float half = Span(*this) * 0.5f;
    return glm::orthoLH_NO(-half, half, -half, half, kNear, Height(*this) + kDepthBelowTarget);
}

void Minimap::Draw(UiPainter& painter, const Rect& r) const {
    const float side = std::min(r.size().x, r.size().y);
    const Rect square = Rect::Square(r.center(), side);
    painter.Quad(square, kMapEdge);
    const float edge = std::max(2.0f, side * 0.02f);
    const Rect ground{square.min + Vec2(edge), square.max - Vec2(edge)};
    // The view's texture holds the ground colour where no mesh is; without a target, plain ground.
    const Vec2 viewSize = ground.size();
    int view = 0;
    if (target && viewSize.x >= 1 && viewSize.y >= 1) {
        view = painter.ViewTexture(static_cast<int>(std::lround(viewSize.x)),
                                   static_cast<int>(std::lround(viewSize.y)));
        SceneView scene;
        scene.view = ViewMatrix();
        scene.projection = ProjectionMatrix();
        scene.eye = EyePosition();
        scene.orthographic = true;
        scene.background = kMapGround;
        scene.refreshFrames = kRefreshFrames;
        if (painter.renderer().DrawView(scene, view)) drawnCentre_ = target->transform().position();
    }
    if (view) {
        // The picture is centred where the target was when drawn: show it shifted by the way since.
        const Vec3 centre = target->transform().position();
        const Vec2 moved((centre.x - drawnCentre_.x) / Span(*this),
                         (centre.z - drawnCentre_.z) / Span(*this));
        painter.Quad(ground, Color::White(), view, moved, Vec2(1) + moved);
    } else
        painter.Quad(ground, kMapGround);
    MinimapSystem* icons = painter.world().GetService<MinimapSystem>();  // none yet: no icons either
    if (!target || !icons) return;
    const float dot = std::max(6.0f, side * 0.06f);
    for (const Ref<MapIcon>& ref : icons->icons()) {
        const MapIcon* icon = ref.Get();
        if (!icon) continue;
        const Vec2 at = ground.min + WorldToMap(icon->transform().position()) * ground.size();
        const int texture = icon->sprite.empty() ? painter.Disc() : painter.Sprite(icon->sprite);
        painter.Quad(Rect::Square(at, dot * std::max(icon->size, 0.1f)), icon->color, texture);
    }
}

}  // namespace ib
