#pragma once
// What one frame drew, as plain data, for replaying it without the engine (the render benchmark's
// minimal GL loop draws exactly these triangles with the same passes): the world-space triangles
// of the shadow pass and of the main camera's lit pass, the overlay quads, and what the passes were
// set up with. Filled by Renderer::RecordNextFrame.

#include <vector>

#include "platform/math/Math.h"
#include "platform/render/OverlayBatch.h"

namespace ib {

struct FrameRecord {
    struct Vertex {
        Vec3 position{0, 0, 0};  // [world]
        Vec3 normal{0, 1, 0};    // [world, unit]
        Vec4 color{1, 1, 1, 1};  // the material's colour times the vertex colour
        Vec3 emissive{0, 0, 0};
    };
    /// Three vertices per triangle.
    std::vector<Vec3> shadowTriangles;
    std::vector<Vertex> litTriangles;
    std::vector<Vertex> blendedTriangles;  // back to front, as drawn
    std::vector<OverlayBatch::Quad> overlayQuads;

    int width = 0, height = 0;  // the screen [pixels]
    int shadowMapSize = 0;      // 0: no shadow pass
    Mat4 viewProj{1}, lightViewProj{1}, skyInverseViewProj{1};
    Vec3 eye{0, 0, 0};
    Vec3 toLight{0, 1, 0}, lightColor{1, 1, 1}, ambient{0, 0, 0};
    Vec3 skyTop{0, 0, 0}, skyHorizon{0, 0, 0}, skyBottom{0, 0, 0}, fogColor{0, 0, 0};
    Vec4 fog{0, 0, 0, 0};  // start, 1 / (end - start), on, unused
    Vec2 shadow{0, 0};     // on, strength
    int drawCalls = 0;     // the engine's, for comparison
    bool recorded = false;
};

}  // namespace ib
