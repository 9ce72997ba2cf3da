/*
 * Draws by sampling signed distances: each shape factory returns a closure that maps a pixel
 * position to a distance in pixels, and Fill evaluates it at every pixel centre. Factories scale
 * canvas units by the canvas size, while the combinators work on the returned distances, so shapes
 * nest freely. Closures hold copies of their inputs and do not refer back to the canvas. Colours
 * stay premultiplied in memory until WritePng converts them to straight alpha.
 */
#include "SpriteCanvas.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ib::sprites {

SpriteCanvas::SpriteCanvas(int size) : size_(size), rgba_(static_cast<size_t>(size) * size * 4, 0.0f) {}

void SpriteCanvas::Fill(const Shape& shape, Rgba c) {
    for (int y = 0; y < size_; ++y)
        for (int x = 0; x < size_; ++x) {
            const float d = shape({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            // Coverage ramps across one pixel at the edge: d = -0.5 gives 1, d = 0 gives 0.5 and d
            // = 0.5 gives 0.
            const float cover = std::clamp(0.5f - d, 0.0f, 1.0f) * c.a;
            if (cover <= 0) continue;
            float* px = &rgba_[(static_cast<size_t>(y) * size_ + x) * 4];
            const float keep = 1 - cover;
            // Source-over blending; the old pixel is already multiplied by its alpha, so it only
            // needs scaling by what still shows through.
            px[0] = c.r * cover + px[0] * keep;
            px[1] = c.g * cover + px[1] * keep;
            px[2] = c.b * cover + px[2] * keep;
            px[3] = cover + px[3] * keep;
        }
}

bool SpriteCanvas::WritePng(const std::filesystem::path& file) const {
    std::vector<uint8_t> bytes(rgba_.size());
    for (size_t i = 0; i < rgba_.size(); i += 4) {
        const float a = rgba_[i + 3];
        for (size_t k = 0; k < 3; ++k) {
            const float straight = a > 0 ? rgba_[i + k] / a : 0;  // files hold straight alpha
            bytes[i + k] = static_cast<uint8_t>(std::lround(std::clamp(straight, 0.0f, 1.0f) * 255));
        }
        bytes[i + 3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
    }
    return stbi_write_png(file.string().c_str(), size_, size_, 4, bytes.data(), size_ * 4) != 0;
}

Shape SpriteCanvas::Circle(P c, float r) const {
    const float s = static_cast<float>(size_);
    return [=](P p) { return std::hypot(p.x - c.x * s, p.y - c.y * s) - r * s; };
}

Shape SpriteCanvas::Box(P lo, P hi, float cr) const {
    const float s = static_cast<float>(size_);
    return [=](P p) {
        const float cx = (lo.x + hi.x) * 0.5f * s, cy = (lo.y + hi.y) * 0.5f * s;
        // The half extents shrink by the corner radius, and subtracting that radius from the
        // distance below grows the box back with rounded corners.
        const float hx = (hi.x - lo.x) * 0.5f * s - cr * s, hy = (hi.y - lo.y) * 0.5f * s - cr * s;
        const float qx = std::abs(p.x - cx) - hx, qy = std::abs(p.y - cy) - hy;
        const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        // Outside, the first term is the distance to the shrunken box; inside it is 0 and the
        // second term gives the negative depth.
        return outside + std::min(std::max(qx, qy), 0.0f) - cr * s;
    };
}

Shape SpriteCanvas::Segment(P a, P b, float w) const {
    const float s = static_cast<float>(size_);
    return [=](P p) {
        const float ax = a.x * s, ay = a.y * s, bx = b.x * s, by = b.y * s;
        const float dx = bx - ax, dy = by - ay;
        const float len2 = dx * dx + dy * dy;
        // Clamping the projection to the segment gives the round ends; when both ends coincide, t
        // is 0 and the shape is a disc.
        const float t = len2 > 0 ? std::clamp(((p.x - ax) * dx + (p.y - ay) * dy) / len2, 0.0f, 1.0f) : 0;
        return std::hypot(p.x - (ax + t * dx), p.y - (ay + t * dy)) - w * 0.5f * s;
    };
}

Shape SpriteCanvas::Polygon(std::vector<P> points) const {
    const float s = static_cast<float>(size_);
    for (P& q : points) q = {q.x * s, q.y * s};
    return [pts = std::move(points)](P p) {
        float best = 1e9f;
        bool inside = false;
        // Starting j at the last point includes the closing edge. With no points the loop never
        // runs and the distance stays huge, so nothing is drawn.
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const P a = pts[j], b = pts[i];
            const float dx = b.x - a.x, dy = b.y - a.y;
            const float len2 = dx * dx + dy * dy;
            const float t =
                len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0f, 1.0f) : 0;
            best = std::min(best, std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)));
            // Each edge crossed by a ray to the right flips the state. The first test fails for
            // horizontal edges, so dy is never zero in the division.
            if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * dx / dy) inside = !inside;
        }
        return inside ? -best : best;
    };
}

Shape SpriteCanvas::Star(P c, float outer, float inner) const {
    std::vector<P> pts;
    for (int i = 0; i < 10; ++i) {
        const float r = i % 2 ? inner : outer;
        // Points lie 36 degrees apart, and the quarter turn back puts point 0 straight up because
        // y grows downward.
        const float angle =
            static_cast<float>(i) * std::numbers::pi_v<float> / 5 - std::numbers::pi_v<float> / 2;
        pts.push_back({c.x + r * std::cos(angle), c.y + r * std::sin(angle)});
    }
    return Polygon(std::move(pts));
}

Shape SpriteCanvas::Outline(Shape shape, float w) const {
    const float half = w * 0.5f * static_cast<float>(size_);
    return [=](P p) { return std::abs(shape(p)) - half; };
}

Shape SpriteCanvas::Intersect(Shape a, Shape b) {
    return [=](P p) { return std::max(a(p), b(p)); };
}
Shape SpriteCanvas::Union(Shape a, Shape b) {
    return [=](P p) { return std::min(a(p), b(p)); };
}
Shape SpriteCanvas::Subtract(Shape a, Shape b) {
    return [=](P p) { return std::max(a(p), -b(p)); };
}

}  // namespace ib::sprites
