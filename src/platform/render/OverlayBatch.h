#pragma once
// Screen-space quads that overlay passes (the UI) submit after the 3D view is drawn: rectangles in
// pixels from the bottom left of the screen, tinted and optionally textured, drawn in the order
// added with alpha blending, no depth. Plain data; the renderer draws it and tests read it.

#include <vector>

#include "platform/math/Math.h"

namespace ib {

class OverlayBatch {
public:
    struct Quad {
        Vec2 min{0, 0};  // bottom-left corner [pixels]
        Vec2 max{0, 0};  // top-right corner [pixels]
        Vec2 uvMin{0, 0};
        Vec2 uvMax{1, 1};
        Color color = Color::White();
        int texture = 0;  // a Renderer texture id; 0: plain white
    };

    /// Adds a rectangle from `min` to `max` [pixels].
    void DrawRect(Vec2 min, Vec2 max, const Color& color, int texture = 0, Vec2 uvMin = {0, 0},
                  Vec2 uvMax = {1, 1});
    void Add(const Quad& quad) { quads_.push_back(quad); }
    /// The quads added since the last Clear, in order.
    const std::vector<Quad>& quads() const { return quads_; }
    /// Forgets the quads, keeping the memory.
    void Clear() { quads_.clear(); }

private:
    std::vector<Quad> quads_;
};

}  // namespace ib
