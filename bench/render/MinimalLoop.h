#pragma once
// The yardstick for the renderer: a frame the engine drew (a FrameRecord) drawn again with raw GL
// and nothing else, in the ideal way: the same world-space triangles baked once into static
// buffers (indexed, as the meshes are), the same passes with the same shader programs (shadow map,
// sky, lit meshes, see-through meshes, the views drawn into textures for the UI, the UI's quads),
// one draw call per pass. Whatever the engine spends above this is its overhead:
// gathering, culling, sorting, streaming instances and switching state.

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "platform/render/FrameRecord.h"

namespace ib::bench {

class MinimalLoop {
public:
    /// Builds the programs and buffers in the current context. Throws std::runtime_error when a
    /// program does not build.
    MinimalLoop(const FrameRecord& frame, bool gles);
    ~MinimalLoop();
    MinimalLoop(const MinimalLoop&) = delete;
    MinimalLoop& operator=(const MinimalLoop&) = delete;

    /// Draws the frame into the default framebuffer (not presented).
    void Draw();
    /// Draw calls per frame.
    int drawCalls() const { return drawCalls_; }

private:
    struct Program {
        GLuint id = 0;
        GLint Uniform(const char* name) const { return glGetUniformLocation(id, name); }
    };
    // Geometry in static buffers: a vertex array with its buffers and its index count.
    struct Baked {
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei count = 0;
    };
    // A view into a texture: its geometry, its target and what it was drawn with.
    struct ViewTarget {
        Baked opaque, blended;
        GLuint texture = 0, depth = 0, fbo = 0;
        const FrameRecord::View* view = nullptr;
    };
    static Program Build(const char* name, bool gles);
    static Baked Bake(const FrameRecord::Geometry& geometry, bool shadowOnly);
    static void Free(Baked& b);
    void Draw(const Baked& b);
    void SetLitView(const Mat4& viewProj, const Vec3& eye, bool fog);
    void DrawMeshes(const Baked& opaque, const Baked& blended);

    FrameRecord frame_;
    Program shadow_, sky_, lit_, overlay_;
    GLuint shadowFbo_ = 0, shadowMap_ = 0, white_ = 0, uiTexture_ = 0;
    Baked shadowGeometry_, opaque_, blended_;
    std::vector<ViewTarget> views_;
    GLuint skyVao_ = 0, uiVao_ = 0, uiBuffer_ = 0;
    GLsizei uiCount_ = 0;
    int drawCalls_ = 0;
    int64_t framesDrawn_ = 0;
};

}  // namespace ib::bench
