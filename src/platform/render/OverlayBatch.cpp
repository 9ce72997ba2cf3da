/*
 * Appends rectangles as Quads, filled by position in Quad's member order.
 */
#include "platform/render/OverlayBatch.h"

namespace ib {

void OverlayBatch::DrawRect(Vec2 min, Vec2 max, const Color& color, int texture, Vec2 uvMin, Vec2 uvMax) {
    quads_.push_back({min, max, uvMin, uvMax, color, texture});
}

}  // namespace ib
