/*
 * Replays one recorded frame as a fixed sequence of GL passes. The constructor copies the record,
 * builds four programs, bakes the geometry into vertex arrays and creates the targets; Draw() then
 * only sets state, uniforms and bindings and issues the calls. Order matters in Draw(): the shadow
 * map is filled before the lit passes sample it, and SetLitView leaves texture unit 0 active for
 * the UI pass. Attributes without a baked array fall back to constants held by the context, so the
 * vertex arrays and ConstantValues have to agree on the slots. Construction, drawing and
 * destruction all need the same GL context current.
 */
#include "MinimalLoop.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/render/ShaderSourcesImpl.h"

namespace ib::bench {
namespace {

// glVertexAttribPointer takes its byte offset as a pointer: Offset(8) means 8 bytes into the bound
// array buffer, and is not an address to read.
const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(bytes));
}

GLuint Compile(GLenum stage, const std::string& source) {
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        throw std::runtime_error(std::string("minimal loop shader: ") + log);
    }
    return s;
}

// The instance attributes the engine's programs read: the model matrix held at the identity (the
// geometry is in world space already); colour, emissive and surface come per vertex (`perVertex`)
// or stay at constants. Arrays are the vertex array's state; the constants are the context's, set
// each frame (ConstantValues).
void ConstantArrays(bool perVertex) {
    // A disabled array makes the shader read the context's constant for that slot. This changes
    // the vertex array bound at the time, so Bake calls it before unbinding its own.
    for (GLuint slot : {2u, 3u, 4u, 5u, 6u, 10u, 11u}) glDisableVertexAttribArray(slot);
    if (!perVertex)
        for (GLuint slot : {7u, 8u, 12u}) glDisableVertexAttribArray(slot);
}

void ConstantValues() {
    // A mat4 attribute takes four slots, one per column: slots 3 to 6 here. Column 1, for example,
    // puts (0, 1, 0, 0) in slot 4.
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttrib4f(3 + column, column == 0, column == 1, column == 2, column == 3);
    // Slots 7, 8 and 12 matter only to the shadow geometry; the lit geometry has arrays enabled
    // there, which take precedence.
    glVertexAttrib4f(7, 1, 1, 1, 1);
    glVertexAttrib4f(8, 0, 0, 0, 0);
    glVertexAttrib4f(12, 0, 1, 0, 0);
    glVertexAttrib2f(2, 0, 0);
    glVertexAttribI4ui(10, 0, 0, 0, 0);
    glVertexAttrib4f(11, 1, 0, 0, 0);
}

// Sets `program`'s uniforms to the values the engine's pass had (same names: same sources).
void Apply(GLuint program, const std::vector<FrameRecord::Uniform>& uniforms) {
    // The glUniform calls below write to the program in use, so this has to come first. It also
    // leaves the program bound for the caller's draw.
    glUseProgram(program);
    for (const FrameRecord::Uniform& u : uniforms) {
        const GLint at = glGetUniformLocation(program, u.name.c_str());
        // The location is -1 when the linked program has no active uniform of that name, as when
        // the linker dropped an unused one; such a value is skipped.
        if (at < 0) continue;
        const float* v = u.values.data();
        switch (u.type) {
            case GL_FLOAT:
                glUniform1fv(at, 1, v);
                break;
            case GL_FLOAT_VEC2:
                glUniform2fv(at, 1, v);
                break;
            case GL_FLOAT_VEC3:
                glUniform3fv(at, 1, v);
                break;
            case GL_FLOAT_VEC4:
                glUniform4fv(at, 1, v);
                break;
            case GL_FLOAT_MAT3:
                glUniformMatrix3fv(at, 1, GL_FALSE, v);
                break;
            case GL_FLOAT_MAT4:
                glUniformMatrix4fv(at, 1, GL_FALSE, v);
                break;
            default:
                // Types without a case above go in as one integer, the form samplers need. With no
                // recorded integers the uniform keeps its value.
                if (!u.ints.empty()) glUniform1i(at, u.ints[0]);
                break;
        }
    }
}

}  // namespace

// Uploads one geometry and records its layout in a new vertex array, so that drawing it later
// takes one bind. The caller owns the result and releases it with Free.
MinimalLoop::Baked MinimalLoop::Bake(const FrameRecord::Geometry& g, bool shadowOnly) {
    Baked b;
    glGenVertexArrays(1, &b.vao);
    glGenBuffers(1, &b.vertices);
    glGenBuffers(1, &b.indices);
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.vertices.size() * sizeof(FrameRecord::Vertex)),
                 g.vertices.data(), GL_STATIC_DRAW);
    // The element buffer binding is stored in the bound vertex array, which is why Draw never
    // binds an index buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.indices.size() * sizeof(uint32_t)),
                 g.indices.data(), GL_STATIC_DRAW);
    constexpr GLsizei stride = sizeof(FrameRecord::Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(FrameRecord::Vertex, position)));
    // The shadow geometry feeds only positions; its other inputs come from the constants.
    if (!shadowOnly) {
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              Offset(offsetof(FrameRecord::Vertex, normal)));
        glEnableVertexAttribArray(9);
        glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(FrameRecord::Vertex, color)));
        glEnableVertexAttribArray(8);
        glVertexAttribPointer(8, 3, GL_FLOAT, GL_FALSE, stride,
                              Offset(offsetof(FrameRecord::Vertex, emissive)));
        glEnableVertexAttribArray(7);
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(FrameRecord::Vertex, tint)));
        glEnableVertexAttribArray(12);
        glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, stride,
                              Offset(offsetof(FrameRecord::Vertex, surface)));
    }
    ConstantArrays(!shadowOnly);
    glBindVertexArray(0);
    // Empty geometry gives 0 here, which Draw and DrawMeshes take as nothing to draw.
    b.count = static_cast<GLsizei>(g.indices.size());
    return b;
}

// GL ignores the name 0 when deleting, so a default Baked may be passed. Resetting the struct
// makes a second call harmless too.
void MinimalLoop::Free(Baked& b) {
    glDeleteVertexArrays(1, &b.vao);
    glDeleteBuffers(1, &b.vertices);
    glDeleteBuffers(1, &b.indices);
    b = {};
}

MinimalLoop::Program MinimalLoop::Build(const char* name, bool gles) {
    const shaders::ProgramSource& source = shaders::Get(name);
    Program p{glCreateProgram()};
    GLuint v = Compile(GL_VERTEX_SHADER, shaders::Compose(source.vertex, gles, source.defines));
    GLuint f = Compile(GL_FRAGMENT_SHADER, shaders::Compose(source.fragment, gles, source.defines));
    glAttachShader(p.id, v);
    glAttachShader(p.id, f);
    glLinkProgram(p.id);
    // A shader still attached is only marked for deletion and goes away with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) throw std::runtime_error(std::string("minimal loop program \"") + name + "\" does not link");
    return p;
}

// The record is copied, so the caller's may be destroyed while this object lives on.
MinimalLoop::MinimalLoop(const FrameRecord& frame, bool gles) : frame_(frame) {
    shadow_ = Build("shadow", gles);
    sky_ = Build("sky", gles);
    lit_ = Build("lit", gles);
    overlay_ = Build("overlay", gles);

    const uint32_t white = 0xffffffffu;
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 &white);  // as the engine's
    // The default minifying filter expects mipmaps. With a single level the texture would be
    // incomplete and would not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // The UI's texture: as large as the engine's glyph atlas, sampled as the engine samples its own.
    std::vector<uint32_t> page(1024 * 1024, 0xffffffffu);
    glGenTextures(1, &uiTexture_);
    glBindTexture(GL_TEXTURE_2D, uiTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1024, 1024, 0, GL_RGBA, GL_UNSIGNED_BYTE, page.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);

    // Without a shadow map both names stay 0, and Draw skips the pass on that.
    if (frame_.shadowMapSize > 0) {
        const GLsizei size = frame_.shadowMapSize;
        glGenTextures(1, &shadowMap_);
        glBindTexture(GL_TEXTURE_2D, shadowMap_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Sampling now returns the result of a comparison instead of the depth: a reference of 0.4
        // against a stored 0.5 passes GL_LEQUAL and gives 1.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
        // The framebuffer has depth only, so colour writes and reads are switched off.
        // glDrawBuffers is used because GLES has no glDrawBuffer.
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    shadowGeometry_ = Bake(frame_.shadow, true);
    opaque_ = Bake(frame_.opaque, false);
    blended_ = Bake(frame_.blended, false);
    for (const FrameRecord::View& v : frame_.views) {
        ViewTarget& t = views_.emplace_back();
        // Points into the member copy, not the constructor's argument. frame_.views must therefore
        // not be resized or replaced while views_ is in use.
        t.view = &v;
        t.opaque = Bake(v.opaque, false);
        t.blended = Bake(v.blended, false);
        glGenTextures(1, &t.texture);
        glBindTexture(GL_TEXTURE_2D, t.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, v.width, v.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        // Depth is only tested against here and never sampled, so a renderbuffer is enough.
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, v.width, v.height);
        glGenFramebuffers(1, &t.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // The UI: two triangles per quad, as the engine's indexed quads.
    std::vector<float> ui;
    for (const OverlayBatch::Quad& q : frame_.overlayQuads) {
        const Color& c = q.color;
        const float corners[4][4] = {{q.min.x, q.min.y, q.uvMin.x, q.uvMin.y},
                                     {q.max.x, q.min.y, q.uvMax.x, q.uvMin.y},
                                     {q.max.x, q.max.y, q.uvMax.x, q.uvMax.y},
                                     {q.min.x, q.max.y, q.uvMin.x, q.uvMax.y}};
        // Both triangles share the diagonal from corner 0 to corner 2. Each quad appends 6
        // vertices of 8 floats, 48 floats in all.
        for (int k : {0, 1, 2, 0, 2, 3})
            ui.insert(ui.end(),
                      {corners[k][0], corners[k][1], corners[k][2], corners[k][3], c.r, c.g, c.b, c.a});
    }
    glGenVertexArrays(1, &uiVao_);
    glBindVertexArray(uiVao_);
    glGenBuffers(1, &uiBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.size() * sizeof(float)), ui.data(),
                 GL_STATIC_DRAW);
    // One vertex is 32 bytes: position at byte 0, texture coordinates at 8, colour at 16.
    constexpr GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, Offset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(4 * sizeof(float)));
    // Counts vertices, not quads: 10 quads make 480 floats, so 60 vertices.
    uiCount_ = static_cast<GLsizei>(ui.size() / 8);
    // Left without arrays or buffers: the sky's three vertices read none, but a core profile still
    // needs a vertex array bound to draw.
    glGenVertexArrays(1, &skyVao_);
    glBindVertexArray(0);
}

// Runs GL calls, so it has to happen before the window that holds the context is destroyed.
MinimalLoop::~MinimalLoop() {
    for (Baked* b : {&shadowGeometry_, &opaque_, &blended_}) Free(*b);
    for (ViewTarget& t : views_) {
        Free(t.opaque);
        Free(t.blended);
        glDeleteTextures(1, &t.texture);
        glDeleteRenderbuffers(1, &t.depth);
        glDeleteFramebuffers(1, &t.fbo);
    }
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteBuffers(1, &uiBuffer_);
    // shadowMap_ may be 0 here, which glDeleteTextures ignores.
    GLuint textures[] = {white_, uiTexture_, shadowMap_};
    glDeleteTextures(3, textures);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    for (GLuint p : {shadow_.id, sky_.id, lit_.id, overlay_.id}) glDeleteProgram(p);
}

void MinimalLoop::Draw(const Baked& b) {
    if (b.count == 0) return;
    glBindVertexArray(b.vao);
    glDrawElements(GL_TRIANGLES, b.count, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
}

void MinimalLoop::SetLitView(const Mat4& viewProj, const Vec3& eye, bool fog) {
    // Everything as the engine's lit pass had it, but the view's own matrix, eye and fog.
    const FrameRecord& f = frame_;
    // Has to precede the lines below: it makes the lit program current and writes the main view's
    // values, which they then override.
    Apply(lit_.id, f.litUniforms);
    glUniformMatrix4fv(lit_.Uniform("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
    glUniform3f(lit_.Uniform("uCameraPosition"), eye.x, eye.y, eye.z);
    // Only the z component is zeroed to turn fog off; the others stay as recorded.
    glUniform4f(lit_.Uniform("uFog"), f.fog.x, f.fog.y, fog ? f.fog.z : 0.0f, f.fog.w);
    // The recorded sampler units belong to the engine's bindings, so they are replaced by the
    // units bound just below.
    glUniform1i(lit_.Uniform("uTexture"), 0);
    glUniform1i(lit_.Uniform("uShadowMap"), 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    // Unit 0 is left active, and the UI pass relies on that when it binds its texture.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, white_);
}

// Sets all the depth, culling and blend state it depends on, because the sky pass and earlier
// views leave it different.
void MinimalLoop::DrawMeshes(const Baked& opaque, const Baked& blended) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Clockwise triangles are the front here, the reverse of GL's default; with the default,
    // back-face culling would drop the wrong side.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    Draw(opaque);
    if (blended.count) {
        // See-through triangles are still tested against the opaque depth but write none, so they
        // do not hide one another.
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        // Alpha gets its own factors so that coverage builds up: 0.5 over 0.5 gives 0.5 + 0.5 ×
        // 0.5 = 0.75, where the colour factors would give 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        Draw(blended);
        // glClear obeys the depth mask, so leaving it off would keep the next view's depth from
        // being cleared.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
}

void MinimalLoop::Draw() {
    const FrameRecord& f = frame_;
    // Restarted each frame, so drawCalls() describes the latest one. It can vary, since views are
    // not redrawn every frame.
    drawCalls_ = 0;
    ConstantValues();
    // Shadow map.
    if (shadowFbo_) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glViewport(0, 0, f.shadowMapSize, f.shadowMapSize);
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDisable(GL_BLEND);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depth away from the light, by slope and by a constant amount, so that
        // lit surfaces do not shadow themselves.
        glPolygonOffset(2.0f, 4.0f);
        glDisable(GL_CULL_FACE);
        Apply(shadow_.id, f.shadowUniforms);
        Draw(shadowGeometry_);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    // Sky.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, f.viewWidth, f.viewHeight);  // the engine's 3D view, stretched after (when smaller)
    glClearColor(f.skyHorizon.x, f.skyHorizon.y, f.skyHorizon.z, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    Apply(sky_.id, f.skyUniforms);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
    // The sky pass turned depth writes off; the clear below would do nothing without this.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Lit meshes, then the see-through ones.
    SetLitView(f.viewProj, f.eye, true);
    DrawMeshes(opaque_, blended_);
    // The views the UI shows (the map), into their textures.
    ++framesDrawn_;
    for (const ViewTarget& t : views_) {
        if (framesDrawn_ % t.view->refreshFrames != 0) continue;  // as often as the engine draws it
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glViewport(0, 0, t.view->width, t.view->height);
        const Color& bg = t.view->background;
        glClearColor(bg.r, bg.g, bg.b, bg.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Fog is off for these views, while the shadow map and the other lit uniforms stay those
        // of the main view.
        SetLitView(t.view->viewProj, t.view->eye, false);
        DrawMeshes(t.opaque, t.blended);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Back to the whole window: the 3D view may be smaller, and a view's target has its own size.
    glViewport(0, 0, f.width, f.height);
    // UI.
    if (uiCount_) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(overlay_.id);
        glUniform2f(overlay_.Uniform("uScreen"), static_cast<float>(f.width), static_cast<float>(f.height));
        glUniform1i(overlay_.Uniform("uTexture"), 0);
        // Every quad samples this one texture, whatever it showed in the engine, which lets the
        // whole UI go out in a single call.
        glBindTexture(GL_TEXTURE_2D, uiTexture_);
        glBindVertexArray(uiVao_);
        glDrawArrays(GL_TRIANGLES, 0, uiCount_);
        ++drawCalls_;
    }
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace ib::bench
