#pragma once
// Where on the screen a camera draws: a rectangle in fractions of the screen, from its bottom-left
// corner (0, 0) to its top-right (1, 1). Scene files set it as { "x": 0.5, "width": 0.5 }; fields
// left out keep the whole-screen defaults.

namespace ib {

struct ViewportRect {
    /// Bottom-left corner [fraction of the screen's width and height, 0..1].
    float x = 0, y = 0;
    /// Extent [fraction of the screen, 0..1]; the part past the screen's edge is cut off.
    float width = 1, height = 1;
    bool operator==(const ViewportRect&) const = default;
};

}  // namespace ib
