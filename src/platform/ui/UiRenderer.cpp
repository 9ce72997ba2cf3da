#include "platform/ui/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Entity.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/packages/minimap/MapIcon.h"
#include "platform/packages/minimap/Minimap.h"
#include "platform/packages/minimap/MinimapSystem.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/OverlayBatch.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneView.h"
#include "platform/render/TextLayout.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/VirtualButton.h"

namespace ib {
namespace {

const bool registered = [] {
    Renderer::RegisterDefaultOverlay([]() -> std::unique_ptr<OverlayPass> { return std::make_unique<UiRenderer>(); });
    return true;
}();

constexpr int64_t kRescanFrames = 120;  // a safety net for canvases added deep inside old trees
constexpr Color kMapGround{0.16f, 0.3f, 0.2f, 0.85f};  // where the map view shows no mesh
constexpr int kMaxMapPixels = 2048;                       // per side of a map's render texture
constexpr Color kMapEdge{0.05f, 0.08f, 0.06f, 0.9f};
constexpr Color kPad{0.08f, 0.08f, 0.1f, 0.4f};
constexpr Color kPadPressed{0.9f, 0.9f, 0.95f, 0.55f};

Color Times(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Vec2 AlignOf(TextAlignment a) {
    const int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

// A square centred at `c` with side `d`.
Rect Square(Vec2 c, float d) { return {c - Vec2(d * 0.5f), c + Vec2(d * 0.5f)}; }

// The rect of `e` inside `parent` [reference pixels], as UiRect::ScreenRectOf lays it out.
Rect ChildRect(const Entity& e, const Rect& parent, float scale) {
    const UiRect* r = e.GetComponent<UiRect>().Get();
    if (!r) return parent;
    if (r->screenPositioned) {
        const Vec3 p = e.transform().position();
        const Vec2 at = scale > 0 ? Vec2(p.x, p.y) / scale : Vec2(p.x, p.y);
        return {at - r->sizeDelta * r->pivot, at + r->sizeDelta * (Vec2(1, 1) - r->pivot)};
    }
    return r->ComputeRect(parent);
}

}  // namespace

UiRenderer::UiRenderer() : atlas_(std::make_unique<GlyphAtlas>(1024)), layout_(std::make_unique<TextLayout>()) {
    canvases_.reserve(8);
    drawn_.reserve(8);
    mapTextures_.reserve(2);
}

UiRenderer::~UiRenderer() = default;

UiRenderer* UiRenderer::Of(Renderer& renderer) {
    for (OverlayPass* pass : renderer.overlays())
        if (auto* ui = dynamic_cast<UiRenderer*>(pass)) return ui;
    return nullptr;
}

void UiRenderer::FindCanvases(World& world) {
    const SceneManager* scenes = world.GetService<SceneManager>();
    ScanKey key{&world, world.rootCount(), scenes ? scenes->loadCount() : -1, scanKey_.frame};
    const int64_t frame = world.clock().frame;
    const bool lost = std::any_of(canvases_.begin(), canvases_.end(), [](const Ref<Canvas>& c) { return !c; });
    if (key == scanKey_ && !lost && frame - scanKey_.frame < kRescanFrames) return;
    key.frame = frame;
    scanKey_ = key;
    canvases_.clear();
    world.VisitAll([this](Entity& e) {
        if (Canvas* c = e.GetComponent<Canvas>().Get()) canvases_.emplace_back(c);
        return false;
    });
}

void UiRenderer::UpdateFade(World& world) {
    const InputSystem* input = world.GetService<InputSystem>();
    if (!input) return;
    for (const PointerEvent& e : input->pointerEvents())
        if (e.phase == PointerPhase::Down) gamepadMode_ = false;
    for (size_t b = 0; b < kGamepadButtonCount && !gamepadMode_; ++b)
        if (input->GetGamepadButtonDown(static_cast<GamepadButton>(b))) gamepadMode_ = true;
    for (GamepadAxis a : {GamepadAxis::LeftX, GamepadAxis::LeftY, GamepadAxis::RightX, GamepadAxis::RightY})
        if (std::abs(input->GetGamepadAxis(a)) > input->deadZone) gamepadMode_ = true;
    const float step = world.clock().unscaledDelta / std::max(fadeSeconds, 1e-3f);
    const float target = gamepadMode_ ? 0.0f : 1.0f;
    controlsAlpha_ = controlsAlpha_ < target ? std::min(target, controlsAlpha_ + step) : std::max(target, controlsAlpha_ - step);
}

int UiRenderer::ShapeTexture(bool ring) {
    if (texturesOf_ != renderer_) {
        // Coverage of a disc and of a ring, anti-aliased over one texel.
        constexpr int kSide = 128;
        std::vector<uint8_t> disc(kSide * kSide), band(kSide * kSide);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const float d = std::hypot(static_cast<float>(x) + 0.5f - kSide / 2.0f, static_cast<float>(y) + 0.5f - kSide / 2.0f);
                const float outer = std::clamp(kSide / 2.0f - 1 - d + 0.5f, 0.0f, 1.0f);
                const float inner = std::clamp(kSide * 0.40f - d + 0.5f, 0.0f, 1.0f);
                disc[static_cast<size_t>(y * kSide + x)] = static_cast<uint8_t>(outer * 255);
                band[static_cast<size_t>(y * kSide + x)] = static_cast<uint8_t>((outer - inner) * 255);
            }
        disc_ = renderer_->CreateTexture(kSide, kSide, disc.data(), true);
        ring_ = renderer_->CreateTexture(kSide, kSide, band.data(), true);
        texturesOf_ = renderer_;
    }
    return ring ? ring_ : disc_;
}

int UiRenderer::DrawMapView(const Minimap& map, const Rect& ground) {
    const Vec2 size = ground.size();
    if (size.x < 1 || size.y < 1) return 0;
    if (mapTexturesOf_ != renderer_) {
        mapTextures_.clear();  // ids of another renderer: that one frees them
        mapTexturesOf_ = renderer_;
    }
    if (mapsDrawn_ == mapTextures_.size()) mapTextures_.emplace_back();  // a map more than ever before
    MapTexture& t = mapTextures_[mapsDrawn_++];
    const int w = std::min(static_cast<int>(std::lround(size.x)), kMaxMapPixels);
    const int h = std::min(static_cast<int>(std::lround(size.y)), kMaxMapPixels);
    if (t.width != w || t.height != h) {
        // Only when the map's size on screen changes.
        if (t.id) renderer_->DestroyTexture(t.id);
        t = {renderer_->CreateRenderTexture(w, h), w, h};
    }
    SceneView view;
    view.view = map.ViewMatrix();
    view.projection = map.ProjectionMatrix();
    view.eye = map.EyePosition();
    view.orthographic = true;
    view.background = kMapGround;
    renderer_->DrawView(view, t.id);
    return t.id;
}

void UiRenderer::Quad(const Rect& r, Color c, float alpha, int texture) {
    c.a *= alpha;
    if (c.a <= 0.002f || r.max.x <= r.min.x || r.max.y <= r.min.y) return;
    batch_->DrawRect(r.min, r.max, c, texture);
}

void UiRenderer::DrawOverlay(World& world, OverlayBatch& batch, Renderer& renderer) {
    batch_ = &batch;
    renderer_ = &renderer;
    world_ = &world;
    mapsDrawn_ = 0;
    UpdateFade(world);
    FindCanvases(world);
    drawn_.clear();
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas* c = ref.Get();
        if (!c || !c->entity().activeInHierarchy()) continue;
        // Insertion by sort order keeps hierarchy order among equals, without a sort's scratch memory.
        auto at = std::upper_bound(drawn_.begin(), drawn_.end(), c,
                                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
        drawn_.insert(at, c);
    }
    if (!drawn_.empty()) {
        if (!fontTried_) {
            fontTried_ = true;
            atlas_->LoadDefault();
        }
        fontTexture_ = atlas_->Texture(renderer);
        for (Canvas* c : drawn_) {
            const float scale = c->scaleFactor();
            DrawTree(c->entity(), Rect{{0, 0}, c->size()}, scale, 1.0f);
        }
        atlas_->Texture(renderer);  // uploads the glyphs this frame added, before the batch is drawn
    }
    batch_ = nullptr;
}

void UiRenderer::DrawTree(const Entity& e, const Rect& rect, float scale, float alpha) {
    DrawEntity(e, rect.Scaled(scale), scale, alpha);
    for (size_t i = 0; i < e.childCount(); ++i) {
        const Entity& child = e.child(i);
        if (!child.activeInHierarchy() || child.GetComponent<Canvas>()) continue;  // nested canvases draw on their own
        DrawTree(child, ChildRect(child, rect, scale), scale, alpha);
    }
}

void UiRenderer::DrawEntity(const Entity& e, const Rect& r, float scale, float& alpha) {
    const Image* image = nullptr;
    const Button* button = nullptr;
    const Slider* slider = nullptr;
    const Joystick* stick = nullptr;
    const VirtualButton* pad = nullptr;
    const Minimap* map = nullptr;
    const Text* text = nullptr;
    for (size_t i = 0; i < e.componentCount(); ++i) {
        const Component* c = e.componentAt(i);
        if (!c) continue;
        if (!image) image = dynamic_cast<const Image*>(c);
        if (!button) button = dynamic_cast<const Button*>(c);
        if (!slider) slider = dynamic_cast<const Slider*>(c);
        if (!stick) stick = dynamic_cast<const Joystick*>(c);
        if (!pad) pad = dynamic_cast<const VirtualButton*>(c);
        if (!map) map = dynamic_cast<const Minimap*>(c);
        if (!text) text = dynamic_cast<const Text*>(c);
    }
    if (stick && !stick->enabled()) stick = nullptr;
    if (pad && !pad->enabled()) pad = nullptr;
    if (stick || pad) alpha *= controlsAlpha_;  // the whole control fades, children included

    if (pad) {
        const float side = std::min(r.size().x, r.size().y);
        const bool plain = image && image->sprite.empty();
        Color base = plain ? image->color : kPad;
        if (pad->pressed()) base = plain ? Color{std::min(1.0f, base.r * 1.3f + 0.1f), std::min(1.0f, base.g * 1.3f + 0.1f),
                                                 std::min(1.0f, base.b * 1.3f + 0.1f), base.a}
                                         : kPadPressed;
        Quad(Square(r.center(), side), base, alpha, ShapeTexture(false));
        Quad(Square(r.center(), side), Color{1, 1, 1, 0.5f}, alpha, ShapeTexture(true));
        if (plain) image = nullptr;
    }
    if (image) {
        Color color = image->color;
        if (button && button->enabled()) color = Times(color, button->tint());
        if (slider) {
            const float f = slider->fillFraction();
            Quad(r, {color.r * 0.3f, color.g * 0.3f, color.b * 0.3f, color.a}, alpha);
            Quad({r.min, {r.min.x + r.size().x * f, r.max.y}}, color, alpha);
        } else {
            Quad(r, color, alpha, image->sprite.empty() ? 0 : renderer_->SpriteTexture(image->sprite));
        }
    } else if (slider) {
        const float f = slider->fillFraction();
        Quad(r, {0.2f, 0.2f, 0.2f, 0.8f}, alpha);
        Quad({r.min, {r.min.x + r.size().x * f, r.max.y}}, Color::White(), alpha);
    }
    if (map) {
        const float side = std::min(r.size().x, r.size().y);
        const Rect square = Square(r.center(), side);
        Quad(square, kMapEdge, alpha);
        const float edge = std::max(2.0f, side * 0.02f);
        const Rect ground{square.min + Vec2(edge), square.max - Vec2(edge)};
        // The view's texture holds the ground colour where no mesh is; without a target, plain ground.
        const int view = map->target ? DrawMapView(*map, ground) : 0;
        if (view) Quad(ground, Color::White(), alpha, view);
        else Quad(ground, kMapGround, alpha);
        MinimapSystem* icons = world_->GetService<MinimapSystem>();  // none yet: no icons either
        if (map->target && icons) {
            const float dot = std::max(6.0f, side * 0.06f);
            for (const Ref<MapIcon>& ref : icons->icons()) {
                const MapIcon* icon = ref.Get();
                if (!icon) continue;
                const Vec2 uv = map->WorldToMap(icon->transform().position());
                const Vec2 at = ground.min + uv * ground.size();
                const int tex = icon->sprite.empty() ? ShapeTexture(false) : renderer_->SpriteTexture(icon->sprite);
                Quad(Square(at, dot * std::max(icon->size, 0.1f)), icon->color, alpha, tex);
            }
        }
    }
    if (stick) {
        const float radius = (std::isfinite(stick->radius) && stick->radius > 0 ? stick->radius : 100) * scale;
        const Vec2 base = stick->held() ? stick->center() : r.center();
        Quad(Square(base, radius * 2), Color{0.08f, 0.08f, 0.1f, 0.25f}, alpha, ShapeTexture(false));
        Quad(Square(base, radius * 2), Color{1, 1, 1, 0.6f}, alpha, ShapeTexture(true));
        const Vec2 knob = base + stick->value() * radius;
        Quad(Square(knob, radius * 0.9f), Color{1, 1, 1, stick->held() ? 0.85f : 0.6f}, alpha, ShapeTexture(false));
    }
    if (text && !text->text.empty() && atlas_->loaded()) {
        TextLayout::Style style;
        style.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(text->fontSize) * scale)));
        style.color = text->color;
        style.color.a *= alpha;
        style.align = AlignOf(text->alignment);
        if (style.color.a > 0.002f) layout_->Draw(*atlas_, fontTexture_, text->text, r.min, r.max, style, *batch_);
    }
}

}  // namespace ib
