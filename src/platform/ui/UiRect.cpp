/*
 * Finds an element's rectangle by climbing to the nearest entity with a Canvas and placing each
 * level inside its parent on the way back down. Two rects travel together: the element's own and
 * the area its children use, which differ where a panel ignores the safe area. Work is in
 * reference pixels, and ScreenRectOf converts to screen pixels at the end. Nothing is cached, so
 * each query repeats the climb.
 */
#include "platform/ui/UiRect.h"

#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Canvas.h"

namespace ib {
namespace {
const bool reflected = [] {
    Reflect<UiRect>()
        .Field("anchorMin", &UiRect::anchorMin)
        .Field("anchorMax", &UiRect::anchorMax)
        .Field("pivot", &UiRect::pivot)
        .Field("sizeDelta", &UiRect::sizeDelta)
        .Field("anchoredPosition", &UiRect::anchoredPosition)
        .Field("screenPositioned", &UiRect::screenPositioned)
        .Field("ignoreSafeArea", &UiRect::ignoreSafeArea);
    return true;
}();

// The rect of `e` in its canvas's reference pixels, and in `children` the rect its children lay out
// in; `canvas` is left null when there is none.
Rect Layout(const Entity& e, const Canvas*& canvas, Rect& children) {
    // Checked before the parent, so a canvas nested under another starts its own layout.
    if (Canvas* c = e.GetComponent<Canvas>().Get()) {
        canvas = c;
        children = c->rootRect();
        return children;
    }
    if (!e.parent()) return children = {};
    Rect parentArea;
    Rect parentOwn = Layout(*e.parent(), canvas, parentArea);
    if (!canvas) return children = {};
    // For a canvas Layout returns rootRect, the safe area; the whole canvas is put in its place so
    // that a child with ignoreSafeArea can cover all of it.
    if (e.parent()->GetComponent<Canvas>()) parentOwn = {{0, 0}, canvas->size()};
    const UiRect::Placement placed =
        UiRect::Place(e, e.GetComponent<UiRect>().Get(), parentOwn, parentArea, canvas->scaleFactor());
    children = placed.children;
    return placed.own;
}
}  // namespace

Rect UiRect::ComputeRect(const Rect& parent) const {
    Vec2 ps = parent.size();
    Vec2 aMin = parent.min + anchorMin * ps;
    Vec2 aMax = parent.min + anchorMax * ps;
    Vec2 size = (aMax - aMin) + sizeDelta;
    // In a parent 800 wide, with anchors and pivot at 0.5, sizeDelta 100 and an offset of 20, the
    // pivot lands at 420 and the rect runs from 370 to 470. With anchors at 0 and 1, a sizeDelta
    // of -20 makes it 780 wide.
    Vec2 pivotAt = aMin + (aMax - aMin) * pivot + anchoredPosition;
    return {pivotAt - size * pivot, pivotAt + size * (Vec2(1, 1) - pivot)};
}

UiRect::Placement UiRect::Place(const Entity& e, const UiRect* r, const Rect& parentOwn,
                                const Rect& parentArea, float scale) {
    if (!r) return {parentArea, parentArea};
    Rect own;
    if (r->screenPositioned) {
        // Code moves it: the pivot sits at the entity's position, in screen pixels.
        const Vec3 p = e.transform().position();
        // Divided here because ScreenRectOf multiplies by the same scale: x = 600 at scale 2 is
        // laid out at 300 and ends at 600 again.
        const Vec2 pivotAt = scale > 0 ? Vec2(p.x, p.y) / scale : Vec2(p.x, p.y);
        own = {pivotAt - r->sizeDelta * r->pivot, pivotAt + r->sizeDelta * (Vec2(1, 1) - r->pivot)};
    } else {
        own = r->ComputeRect(r->ignoreSafeArea ? parentOwn : parentArea);
    }
    // If the panel lies wholly outside parentArea, the children's rect comes out inverted and
    // contains no point.
    return {own, r->ignoreSafeArea ? own.Intersected(parentArea) : own};
}

Rect UiRect::ScreenRectOf(const Entity& entity) {
    const Canvas* canvas = nullptr;
    Rect children;
    Rect r = Layout(entity, canvas, children);
    // Without a canvas the result is the zero rect, whose half-open edges contain no point, so hit
    // tests against it fail.
    return canvas ? r.Scaled(canvas->scaleFactor()) : Rect{};
}

}  // namespace ib
