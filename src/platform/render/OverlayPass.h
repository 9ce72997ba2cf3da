#pragma once
// Something drawn over the 3D view each frame (the UI's canvases, debug text). Registered with
// Renderer::AddOverlay; passes run in the order added, after every camera has drawn.

namespace ib {

class OverlayBatch;
class Renderer;
class World;

class OverlayPass {
public:
    virtual ~OverlayPass() = default;
    /// Adds this frame's quads to `batch` (cleared before each pass). `renderer` makes textures.
    virtual void DrawOverlay(World& world, OverlayBatch& batch, Renderer& renderer) = 0;
};

}  // namespace ib
