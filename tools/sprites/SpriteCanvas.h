#pragma once
// A small RGBA canvas for the sprite generator: shapes given as signed distances (negative inside,
// in pixels) are filled with one pixel of anti-aliasing and composited over what is there.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace ib::sprites {

struct P {
    float x = 0, y = 0;
};

struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;
};

/// Signed distance of pixel centre `p` to a shape [pixels; < 0 inside].
using Shape = std::function<float(P p)>;

class SpriteCanvas {
public:
    /// A transparent canvas of `size` × `size` pixels; shape coordinates run from 0 to 1 across it,
    /// y down (as the file's rows).
    explicit SpriteCanvas(int size);

    /// Composites `shape` in `color` over the canvas.
    void Fill(const Shape& shape, Rgba color);
    /// Writes the canvas as a PNG; false when the file cannot be written.
    bool WritePng(const std::filesystem::path& file) const;
    int size() const { return size_; }

    // Shapes, in canvas units [0, 1]; distances come back in pixels.
    Shape Circle(P centre, float radius) const;
    Shape Box(P min, P max, float cornerRadius = 0) const;
    /// A line from `a` to `b` with round ends, `width` wide.
    Shape Segment(P a, P b, float width) const;
    /// Any simple polygon (either winding).
    Shape Polygon(std::vector<P> points) const;
    /// A five-pointed star, point up.
    Shape Star(P centre, float outer, float inner) const;
    /// The band of `width` around the outline of `shape`.
    Shape Outline(Shape shape, float width) const;
    /// Inside both / inside either / inside `a` but not `b`.
    static Shape Intersect(Shape a, Shape b);
    static Shape Union(Shape a, Shape b);
    static Shape Subtract(Shape a, Shape b);

private:
    int size_;
    std::vector<float> rgba_;  // premultiplied, top row first
};

}  // namespace ib::sprites
