#pragma once
// What one frame drew, as plain data, for replaying it without the engine (the render benchmark's
// minimal GL loop draws exactly these triangles with the same passes): the world-space geometry of
// the shadow pass, of the main camera's lit pass and of the views drawn into render textures (the
// minimap), the overlay quads, and what the passes were set up with. Filled by
// Renderer::RecordNextFrame.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/OverlayBatch.h"

namespace ib {

struct FrameRecord {
    struct Vertex {
        Vec3 position{0, 0, 0};  // [world]
        Vec3 normal{0, 1, 0};    // [world, unit]
        Vec4 color{1, 1, 1, 1};  // the vertex colour
        Vec4 tint{1, 1, 1, 1};   // the material's colour (linear, as the programs take it)
        Vec3 emissive{0, 0, 0};
        Vec4 surface{0, 1, 0, 0};  // metallic, roughness, rim light, unused
    };
    /// Indexed triangles, as the meshes were: each instance's vertices placed in the world.
    struct Geometry {
        std::vector<Vertex> vertices;
        std::vector<uint32_t> indices;
        size_t triangleCount() const { return indices.size() / 3; }
    };
    /// A uniform of one of the engine's programs as the pass had set it (arrays element by element):
    /// `type` is the GL type enum, `values` its floats or, for integer and sampler types, `ints`.
    struct Uniform {
        std::string name;
        uint32_t type = 0;
        std::vector<float> values;
        std::vector<int> ints;
    };
    /// A view drawn into a render texture during the overlay passes.
    struct View {
        Geometry opaque, blended;
        Mat4 viewProj{1};
        Vec3 eye{0, 0, 0};
        int width = 0, height = 0;  // the texture's [pixels]
        Color background = Color::Black();
        int refreshFrames = 1;  // drawn every that many frames (SceneView::refreshFrames)
    };
    Geometry shadow;  // positions only matter
    Geometry opaque;
    Geometry blended;  // back to front, as drawn
    std::vector<View> views;
    std::vector<OverlayBatch::Quad> overlayQuads;
    /// The uniforms of the shadow, sky and lit programs as the main camera's passes used them.
    std::vector<Uniform> shadowUniforms, skyUniforms, litUniforms;

    int width = 0, height = 0;          // the screen [pixels]
    int viewWidth = 0, viewHeight = 0;  // the 3D view (smaller at a lower render scale) [pixels]
    int shadowMapSize = 0;              // 0: no shadow pass
    Mat4 viewProj{1}, lightViewProj{1}, skyInverseViewProj{1};
    Vec3 eye{0, 0, 0};
    Vec3 toLight{0, 1, 0}, lightColor{1, 1, 1}, ambient{0, 0, 0};
    Vec3 skyTop{0, 0, 0}, skyHorizon{0, 0, 0}, skyBottom{0, 0, 0}, fogColor{0, 0, 0};
    Vec4 fog{0, 0, 0, 0};  // start, 1 / (end - start), on, unused
    Vec2 shadowOn{0, 0};   // on (0 or 1), strength
    int drawCalls = 0;     // the engine's, for comparison
    bool recorded = false;
};

}  // namespace ib
