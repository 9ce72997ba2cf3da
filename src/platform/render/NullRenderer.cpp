/*
 * Counts frames and collects gizmo calls while drawing nothing.
 */
#include "platform/render/NullRenderer.h"

namespace ib {

void NullRenderer::Render(World& world) {
    ++frames_;
    Gizmos::DrawWorld(world, gizmos_);
}

}  // namespace ib
