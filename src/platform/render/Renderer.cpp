/*
 * Draws a world with OpenGL, once per Render call. Render first gathers the lighting and turns the
 * world's mesh renderers into lists of opaque and blended instances, then runs the shadow pass,
 * the cameras in depth order and the overlays, and last serves a waiting screenshot. The passes
 * share the state kept in Impl, so the lists and the lighting must be filled before anything is
 * drawn. Mesh names become ids once and are cached, with id 0, the box, standing in for names that
 * do not load. Construction, drawing, reading back and destruction all call GL and need its
 * context current.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <iterator>

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/ColorSpace.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelLoader.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/OverlayPass.h"
#include "platform/render/ProceduralPose.h"
#include "platform/render/RendererImpl.h"
#include "platform/render/SceneView.h"
#include "platform/render/Screen.h"
#include "platform/render/Screenshot.h"

namespace ib {
namespace {

// How much wider than its rest pose a skinned part may reach when posed.
constexpr float kSkinnedReach = 1.5f;
// Casters take their simplified mesh at this share of the distance at which the view does.
constexpr float kShadowDetail = 0.25f;

// The component lists span every world, so whoever walks them has to filter with this.
bool InWorld(const Component& c, const World& world) {
    return c.entity().world() == &world;
}

// A part's local matrix with its pose offset applied about its pivot.
Mat4 PosedLocal(const Transform& t, ProceduralPose::Part part, const ProceduralPose::Offset& o) {
    // The rightmost step acts first: the part is scaled, shifted so its pivot lies at the origin,
    // turned, then shifted back. The mesh is taken as one unit high, so a leg of scale 0.8 with
    // pivot +0.5 turns about y = 0.4, and that point stays put while the rest swings. The pivot
    // comes from the part's own scale, before the pose's scale.
    const Vec3 s = t.localScale();
    const Vec3 pivot(0, ProceduralPose::PivotOf(part) * s.y, 0);
    Mat4 m = glm::translate(Mat4(1), t.localPosition()) * glm::mat4_cast(t.localRotation());
    m = glm::translate(m, o.translation + pivot) * glm::mat4_cast(o.rotation);
    m = glm::translate(m, -pivot);
    return glm::scale(m, s * o.scale);
}

}  // namespace

Renderer::Impl::Impl(bool es) : gles(es) {
    std::string error;
    // The two arrays run in parallel, so a program and its name must sit at the same index. The
    // first one that does not build ends construction with a RenderError carrying its message.
    GlShader* programs[] = {&lit, &litSkinned, &shadow, &shadowSkinned, &sky, &particle, &line, &overlay};
    const char* names[] = {"lit", "lit_skinned", "shadow", "shadow_skinned",
                           "sky", "particle",    "line",   "overlay"};
    for (size_t i = 0; i < std::size(programs); ++i)
        if (!programs[i]->Build(shaders::Get(names[i]), es, error))
            throw RenderError("shaders do not build: " + error);
    // Filled by position, so the order here has to match the fields of LitUniforms. It runs once
    // for each lit program because uniform locations belong to a single linked program.
    auto litUniforms = [](const GlShader& p) {
        return LitUniforms{
            p.Uniform("uViewProj"),   p.Uniform("uLightViewProj"), p.Uniform("uTexture"),
            p.Uniform("uShadowMap"),  p.Uniform("uToLight"),       p.Uniform("uLightColor"),
            p.Uniform("uAmbientSky"), p.Uniform("uAmbientGround"), p.Uniform("uCameraPosition"),
            p.Uniform("uFog"),        p.Uniform("uFogColor"),      p.Uniform("uShadow"),
            p.Uniform("uPointCount"), p.Uniform("uPointPosition"), p.Uniform("uPointColor")};
    };
    litU = litUniforms(lit);
    litSkinnedU = litUniforms(litSkinned);
    shadowViewProj = shadow.Uniform("uLightViewProj");
    shadowSkinnedViewProj = shadowSkinned.Uniform("uLightViewProj");
    litSkinnedJoints = litSkinned.Uniform("uJointCount");
    shadowSkinnedJoints = shadowSkinned.Uniform("uJointCount");
    // Skinned runs read their joints from one uniform block, at binding 0.
    for (const GlShader* program : {&litSkinned, &shadowSkinned})
        if (const GLuint block = glGetUniformBlockIndex(program->id(), "Palettes"); block != GL_INVALID_INDEX)
            glUniformBlockBinding(program->id(), block, 0);
    // The driver's name is lowercased so the search ignores case; a software rasteriser turns
    // flushBeforeSkinning on.
    if (const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) {
        std::string renderer(name);
        std::transform(renderer.begin(), renderer.end(), renderer.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
        for (const char* software : {"llvmpipe", "softpipe", "swiftshader"})
            if (renderer.find(software) != std::string::npos) flushBeforeSkinning = true;
    }
    // The offset of a bound uniform range must be a multiple of this alignment. It is kept at 16
    // or more: a driver reporting 256 gives 256, one reporting 4 gives 16.
    glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &paletteAlign);
    paletteAlign = std::max(paletteAlign, 16);
    paletteCapacity = 64 * kPaletteBlockBytes;
    glGenBuffers(1, &paletteBuffer);
    glBindBuffer(GL_UNIFORM_BUFFER, paletteBuffer);
    // Reserves room for 64 palette blocks without filling them.
    glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(paletteCapacity), nullptr, GL_DYNAMIC_DRAW);
    // Puts the first block at binding 0, the one both skinned programs were just told to read.
    glBindBufferRange(GL_UNIFORM_BUFFER, 0, paletteBuffer, 0, static_cast<GLsizeiptr>(kPaletteBlockBytes));
    skyU = {sky.Uniform("uInverseViewProj"), sky.Uniform("uTop"), sky.Uniform("uHorizon"),
            sky.Uniform("uBottom")};
    particleU = {particle.Uniform("uViewProj"), particle.Uniform("uRight"), particle.Uniform("uUp")};
    lineViewProj = line.Uniform("uViewProj");
    overlayScreen = overlay.Uniform("uScreen");
    overlayTexture = overlay.Uniform("uTexture");

    glGenBuffers(1, &instanceBuffer);
    glGenBuffers(1, &blendedBuffer);
    glGenVertexArrays(1, &emptyVao);
    glGenVertexArrays(1, &particleVao);
    glGenBuffers(1, &particleBuffer);
    glGenVertexArrays(1, &lineVao);
    glGenBuffers(1, &lineBuffer);
    glGenVertexArrays(1, &overlayVao);
    glGenBuffers(1, &overlayBuffer);
    glGenBuffers(1, &overlayIndices);

    const uint8_t white[4] = {255, 255, 255, 255};
    AddTexture(1, 1, white, false, true);  // id 0, the first texture made (white in any format)

    // The box has to be the first mesh made: ResolveMesh hands out id 0 for names it cannot load.
    // `meshes` and `meshNames` grow together, so an id indexes both.
    Mesh box = Mesh::Box();
    meshes.push_back(std::make_unique<GlMesh>(box));
    meshNames.push_back("box");
    meshIds["box"] = 0;
}

// Handles tested before deletion are ones the constructor does not make, so they can still be 0
// here.
Renderer::Impl::~Impl() {
    for (Texture& t : textures) FreeTexture(t);
    if (atlas) glDeleteTextures(1, &atlas);
    meshes.clear();
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteBuffers(1, &paletteBuffer);
    glDeleteBuffers(1, &blendedBuffer);
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteVertexArrays(1, &particleVao);
    glDeleteBuffers(1, &particleBuffer);
    glDeleteVertexArrays(1, &lineVao);
    glDeleteBuffers(1, &lineBuffer);
    glDeleteVertexArrays(1, &overlayVao);
    glDeleteBuffers(1, &overlayBuffer);
    glDeleteBuffers(1, &overlayIndices);
    if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
    if (shadowTexture) glDeleteTextures(1, &shadowTexture);
    if (scaledFbo) glDeleteFramebuffers(1, &scaledFbo);
    if (scaledColor) glDeleteRenderbuffers(1, &scaledColor);
    if (scaledDepth) glDeleteRenderbuffers(1, &scaledDepth);
}

// Tries the name as a built-in shape, then as a "file#part" reference, then as a mesh file.
// Returns false with `error` set by the last attempt if none fits.
bool Renderer::Impl::LoadMesh(const std::string& name, Mesh& full, Mesh& lod, Mesh& coarse,
                              std::string& error) {
    // Just the model part branch fills these two, so a shape or a mesh file leaves them empty.
    lod = {};
    coarse = {};
    if (Mesh::Procedural(name, full)) return true;
    std::string_view file;
    size_t part = 0;
    if (name.find('#') != std::string::npos && ModelLoader::SplitReference(name, "", file, part)) {
        // A model part, with the simplified copy its loader made.
        const std::shared_ptr<const Model> model = ModelLoader::Shared(file, error);
        // A model with 3 parts accepts 0 to 2; a higher index, or a model that did not load, falls
        // through to Mesh::Load with the whole name.
        if (model && part < model->parts.size()) {
            full = model->parts[part].mesh;
            lod = model->parts[part].lod;
            coarse = model->parts[part].coarse;
            return true;
        }
    }
    return Mesh::Load(name, full, error);
}

// Gives the index in `meshes` for a name, loading it on first use. With the box at 0, the first
// new mesh that loads gets id 1.
int Renderer::Impl::ResolveMesh(const std::string& name) {
    if (auto it = meshIds.find(name); it != meshIds.end()) return it->second;
    Mesh m, lod, coarse;
    std::string error;
    int id = 0;  // unknown names draw the box
    if (LoadMesh(name, m, lod, coarse, error)) {
        meshes.push_back(std::make_unique<GlMesh>(m, &lod, &coarse));
        meshNames.push_back(name);
        id = static_cast<int>(meshes.size() - 1);
    } else {
        Log::Warn("mesh \"" + name + "\" is neither a shape nor a mesh file (" + error + "); drawing a box");
    }
    // Failures are cached too, so a bad name is loaded and warned about once, not every frame.
    meshIds[name] = id;
    return id;
}

// The renderer's world matrix, with the procedural pose worked in when an active animator names
// one. Otherwise, the plain transform is returned. The posed matrix is rebuilt from the animator's
// entity downwards, so the transforms themselves are never changed.
Mat4 Renderer::Impl::ModelMatrix(const MeshRenderer& r) const {
    const Animator* animator = r.poseSource();
    if (!animator || !animator->isActiveAndEnabled()) return r.transform().LocalToWorld();
    const AnimatorPose pose = ModelRenderer::ProceduralShare(animator->Pose(0), r.clipSource.get());
    if (pose.pose.empty() && pose.nextPose.empty()) return r.transform().LocalToWorld();
    using P = ProceduralPose;
    // A null function is the rest pose. If the next state names a clip and no pose, `b` is null
    // and the procedural swing fades to rest during the crossfade; if it names neither, `b` stays
    // the current pose.
    const P::Function a = pose.pose.empty() ? nullptr : P::Find(pose.pose);
    const P::Function b =
        pose.nextPose.empty() ? (pose.nextClip.empty() ? a : nullptr) : P::Find(pose.nextPose);
    auto offset = [&](P::Part part) { return P::Blend(a, pose.phase, b, pose.nextPhase, pose.blend, part); };

    const Entity* root = &animator->entity();
    // A fixed array avoids an allocation per part. It holds the mesh's entity and its ancestors
    // below the animator's, so a mesh up to 16 levels down is posed.
    const Entity* chain[16];
    int n = 0;
    const Entity* e = &r.entity();
    for (; e && e != root && n < 16; e = e->parent()) chain[n++] = e;
    // Also taken when the animator is not on an ancestor: the walk then ends on null.
    if (e != root) return r.transform().LocalToWorld();  // deeper than any model we pose

    // The root's offset is applied after its world matrix, so it moves and turns in the root's own
    // axes and carries the whole model with it.
    const P::Offset ro = offset(P::Part::Root);
    Mat4 m = root->transform().LocalToWorld();
    m = glm::translate(m, ro.translation) * glm::mat4_cast(ro.rotation);
    m = glm::scale(m, Vec3(ro.scale));
    if (n == 0) return m;  // the mesh sits on the root itself
    // The chain was stored from the mesh upwards, so it is multiplied from the back. For a head
    // under a body it is {head, body}, giving root × body × head, and the head follows the body's
    // swing.
    for (int i = n - 1; i >= 0; --i) {
        const P::Part part = P::PartOf(chain[i]->name());
        if (part == P::Part::None)
            m = m * chain[i]->transform().LocalMatrix();
        else
            m = m * PosedLocal(chain[i]->transform(), part, offset(part));
    }
    return m;
}

void Renderer::Impl::GatherLighting(World& world) {
    lighting = SceneLighting::Of(world);
    lightingWorld = &world;
}

// Rebuilds the frame's instance lists from nothing. Opaque and skinned parts end up in
// `candidates`, see-through ones in `blended`.
void Renderer::Impl::Collect(World& world, RenderStats& stats) {
    candidates.clear();
    paletteStream.clear();
    blended.clear();
    blendedParts.clear();
    groups.clear();
    const double now = world.clock().time;
    for (const Ref<MeshRenderer>& ref : MeshRenderer::all()) {
        MeshRenderer* r = ref.Get();
        if (!r || !InWorld(*r, world)) continue;
        auto& res = r->resolved_;
        // A negative id means not resolved yet. Comparing the stored name lets a renderer change
        // its mesh while running, yet skips the lookup in frames where the name is the same. The
        // texture below works alike.
        if (res.meshId < 0 || res.mesh != r->mesh) {
            res.mesh = r->mesh;
            res.meshId = ResolveMesh(r->mesh);
        }
        if (res.textureId < 0 || res.texture != r->texture) {
            res.texture = r->texture;
            res.textureId = ResolveTexture(r->texture);
        }
        Candidate& c = candidates.emplace_back();
        const Mat4 model = ModelMatrix(*r);
        std::memcpy(c.instance.model, &model[0][0], sizeof c.instance.model);
        const Color& col = r->color;
        const Color& em = r->emissive;
        float* color = c.instance.color;
        float* emissive = c.instance.emissive;
        // The programs take the colour as linear light: made so here, once a part, not per vertex.
        const Vec3 linear = ColorSpace::ToLinear(col);
        color[0] = linear.r, color[1] = linear.g, color[2] = linear.b, color[3] = col.a;
        // A hit flash glows white over the material's own glow.
        const float flash = r->FlashAmount(now);
        emissive[0] = em.r + flash, emissive[1] = em.g + flash, emissive[2] = em.b + flash, emissive[3] = 0;
        float* surface = c.instance.surface;
        surface[0] = Math::Clamp01(r->metallic), surface[1] = Math::Clamp01(r->roughness);
        surface[2] = Math::Clamp01(r->rim), surface[3] = 0;
        const GlMesh& mesh = *meshes[static_cast<size_t>(res.meshId)];
        // The longest axis sets the bounding sphere, so a stretched part is not culled too early:
        // radius 0.5 under a scale of (1, 3, 1) becomes 1.5.
        const float scale =
            std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
        c.centre = Vec3(model * Vec4(mesh.boundsCentre(), 1));
        // Both start equal, but a skinned part widens just `radius` below: 0.8 becomes 1.2 while
        // `size` stays 0.8.
        c.radius = c.size = mesh.boundsRadius() * scale;
        c.mesh = res.meshId;
        c.texture = res.textureId;
        c.shadows = r->castShadows;
        if (r->skinned()) {
            // Limbs swing beyond the rest pose's sphere: a wider one keeps a posed body from being
            // culled while part of it shows. A skinned part is always opaque.
            c.radius *= kSkinnedReach;
            c.skinned = r;
        } else if (col.a < 1) {
            // Ordered per view when drawn (DrawTransparent).
            blended.push_back(c.instance);
            // Pushed in step with `blended`: the same index in both lists is the same part.
            blendedParts.push_back({res.meshId, res.textureId, c.centre, c.radius});
            // The entry was made before its kind was known, so it is taken back here. `c` refers
            // to it and must not be used after this.
            candidates.pop_back();
        }
    }
    // Counted before any view culls, so it is what the world holds, not what was drawn.
    stats.instances = static_cast<int64_t>(candidates.size() + blended.size());
}

// --- Renderer ----------------------------------------------------------------------------------------

namespace {
// A static inside the function is built at its first use, so registering works whichever source
// file's static initialisers run first.
std::vector<Renderer::OverlayFactory>& DefaultOverlays() {
    static std::vector<Renderer::OverlayFactory> factories;  // filled by static initialisers
    return factories;
}
}  // namespace

// `impl_` must exist before the loop, because AddOverlay writes into it. A factory may return null
// and is then skipped.
Renderer::Renderer() : impl_(std::make_unique<Impl>(!epoxy_is_desktop_gl())) {
    for (OverlayFactory make : DefaultOverlays())
        if (std::unique_ptr<OverlayPass> pass = make()) {
            // The list keeps a raw pointer; moving the unique_ptr into ownedOverlays_ leaves the
            // pass at the same address and keeps it alive.
            AddOverlay(pass.get());
            ownedOverlays_.push_back(std::move(pass));
        }
}

// Reaches renderers constructed afterwards, not existing ones. Registering a factory twice makes
// two passes.
void Renderer::RegisterDefaultOverlay(OverlayFactory factory) {
    if (factory) DefaultOverlays().push_back(factory);
}

const std::vector<OverlayPass*>& Renderer::overlays() const {
    return impl_->overlays;
}

Renderer::~Renderer() = default;

void Renderer::SetShadowMapSize(int texels) {
    impl_->wantedShadowSize = std::clamp(texels, 64, 8192);
}

void Renderer::SetRenderScale(float scale) {
    // NaN is the one value unequal to itself and becomes full scale. Otherwise 0.1 is raised to
    // 0.25 and 2 lowered to 1.
    renderScale_ = scale == scale ? std::clamp(scale, 0.25f, 1.0f) : 1.0f;
}

void Renderer::BeforeClear(World&) {
    impl_->effects.clear();
    impl_->effectsWorld = nullptr;
}

void Renderer::Render(World& world) {
    // While disabled nothing is touched: the last stats stay, and a requested record or screenshot
    // waits for the next enabled frame.
    if (!enabled_) return;
    Impl& m = *impl_;
    stats_ = {};
    ++m.frameNumber;
    const int width = Screen::width(), height = Screen::height();
    // With pass timing on, each pass is measured from here to the GPU being done with it.
    using PassClock = std::chrono::steady_clock;
    PassClock::time_point mark = PassClock::now();
    // Adds the time since the previous lap to `into`. glFinish waits for the GPU, since the calls
    // alone merely queue work; that stall is why nothing is timed unless asked. Work between
    // passes counts towards the next lap, so gathering lands in shadowMs, or in skyMs when there
    // is no shadow pass.
    auto lap = [&](double& into) {
        if (!passTiming_) return;
        glFinish();
        const PassClock::time_point now = PassClock::now();
        into += std::chrono::duration<double, std::milli>(now - mark).count();
        mark = now;
    };
    // Taken out of Impl and put back just around the passes to be recorded, so other cameras'
    // draws do not mix in. This also makes a request last one frame.
    FrameRecord* record = m.record;
    m.record = nullptr;
    if (record) *record = {};

    m.GatherLighting(world);
    m.Collect(world, stats_);

    m.cameras.clear();
    for (const Ref<Camera>& ref : Camera::allCameras())
        if (const Camera* c = ref.Get(); c && InWorld(*c, world)) m.cameras.push_back(ref);
    // Depth order, ties in enabling order; an insertion sort keeps it stable without the temporary
    // buffer std::stable_sort allocates every frame (there are only a few cameras).
    for (size_t i = 1; i < m.cameras.size(); ++i)
        for (size_t j = i; j > 0 && m.cameras[j]->depth < m.cameras[j - 1]->depth; --j)
            std::swap(m.cameras[j], m.cameras[j - 1]);
    // The main camera may belong to another world; the lowest-depth camera of this one then takes
    // its place. With no camera at all, the frame is the clear colour and the overlays.
    const Ref<Camera> mainRef = Camera::main();
    const Camera* main = mainRef.Get();
    if (main && !InWorld(*main, world)) main = nullptr;
    if (!main && !m.cameras.empty()) main = m.cameras.front().Get();

    m.shadowsDrawn = false;
    // The map is drawn once, before the cameras. For a perspective camera, projection [1][1] is 1
    // / tan(half the field of view): 1.73 at 60 degrees, passed on as 0.43, so casters count as a
    // quarter of their size on screen.
    if (main && m.lighting.shadows && shadowsEnabled_) {
        // The shadow map's detail follows what the main camera shows, simplified sooner: a shadow
        // shows an outline at the map's resolution, not the surface.
        const Impl::DetailView detail{main->transform().position(),
                                      main->projectionMatrix()[1][1] * kShadowDetail, !main->orthographic, 0};
        if (record) m.record = record;
        m.ShadowPass(*main, detail, stats_);
        m.record = nullptr;
        lap(stats_.shadowMs);
    }

    // A lighter graphics level draws the 3D view smaller and stretches it over the screen.
    const bool scaled = renderScale_ < 1;
    const int viewWidth =
        scaled ? std::max(1, static_cast<int>(static_cast<float>(width) * renderScale_)) : width;
    const int viewHeight =
        scaled ? std::max(1, static_cast<int>(static_cast<float>(height) * renderScale_)) : height;
    stats_.viewWidth = viewWidth;
    stats_.viewHeight = viewHeight;
    // Rounds the edges, not the sizes, so neighbouring views still meet. At scale 0.5, rects 0 to
    // 5 and 5 to 10 become 0 to 3 and 3 to 5; rounding the widths would give 3 + 3 = 6 pixels
    // instead of 5.
    auto toView = [&](const Camera::PixelRect& r) {
        if (!scaled) return r;
        auto at = [&](int v) { return static_cast<int>(std::lround(static_cast<float>(v) * renderScale_)); };
        return Camera::PixelRect{at(r.x), at(r.y), at(r.x + r.width) - at(r.x), at(r.y + r.height) - at(r.y)};
    };
    if (scaled)
        m.BindScaledView(viewWidth, viewHeight);
    else
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, viewWidth, viewHeight);
    // glClear obeys the scissor and the depth mask, so both are reset first or part of the target
    // would keep old contents.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    // The horizon colour is what shows wherever no camera draws.
    glClearColor(m.lighting.skyHorizon.x, m.lighting.skyHorizon.y, m.lighting.skyHorizon.z, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const Camera::PixelRect screen{0, 0, width, height};
    bool first = true;
    for (const Ref<Camera>& ref : m.cameras) {
        const Camera* cam = ref.Get();
        if (!cam) continue;
        const Camera::PixelRect r = toView(cam->pixelRect());
        // A small rect can shrink to nothing at a low render scale.
        if (r.width < 1 || r.height < 1) continue;
        const bool whole = r == toView(screen);
        SceneView view;
        view.view = cam->worldToCameraMatrix();
        view.projection = cam->projectionMatrix();
        view.eye = cam->transform().position();
        view.orthographic = cam->orthographic;
        view.sky = view.fog = true;
        const Mat4 viewProj = view.projection * view.view;
        glViewport(r.x, r.y, r.width, r.height);
        // The scissor keeps a part-screen camera's clears inside its rect.
        if (!whole) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(r.x, r.y, r.width, r.height);
        }
        // A later full-screen camera gets no sky, so it draws on top of the picture so far; a
        // part-screen one paints its own background.
        if (first || !whole) m.DrawSky(view.view, view.projection);
        // Read straight after the sky is drawn, before another camera overwrites the uniforms.
        if (record && cam == main) Impl::RecordUniforms(m.sky.id(), record->skyUniforms);
        lap(stats_.skyMs);
        // Each camera starts with fresh depth, so its parts cover earlier cameras' pictures
        // whatever their distance.
        glClear(GL_DEPTH_BUFFER_BIT);
        first = false;
        if (record && cam == main) {
            m.record = record;
            record->viewProj = viewProj;
            record->eye = view.eye;
        }
        // Opaque parts go first, because blending needs the finished colour behind it.
        m.DrawOpaque(view, Impl::DetailOf(view), stats_);
        m.DrawTransparent(view, stats_);
        m.record = nullptr;
        m.DrawParticles(world, *cam, viewProj, stats_);
        if (cam == main) m.DrawGizmos(world, viewProj);
        // Left on, the scissor would crop the next full-screen camera and the blit below.
        if (!whole) glDisable(GL_SCISSOR_TEST);
        ++stats_.cameras;
        lap(stats_.litMs);
    }
    if (scaled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m.scaledFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Copies colour alone: GL allows linear filtering in a blit for colour, not for depth.
        glBlitFramebuffer(0, 0, viewWidth, viewHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // Overlays are drawn at full screen size after the stretch, so the UI stays sharp at any
    // render scale.
    glViewport(0, 0, width, height);
    m.record = record;
    m.DrawOverlays(world, *this, width, height, stats_);
    m.record = nullptr;
    lap(stats_.uiMs);
    if (record) {
        const SceneLighting& l = m.lighting;
        record->width = width;
        record->viewWidth = viewWidth;
        record->viewHeight = viewHeight;
        record->height = height;
        record->shadowMapSize = m.shadowsDrawn ? m.shadowSize : 0;
        record->lightViewProj = m.lightViewProj;
        record->toLight = l.toLight;
        record->lightColor = l.color;
        record->ambient = l.ambientSky;
        record->skyTop = l.skyTop;
        record->skyHorizon = l.skyHorizon;
        record->skyBottom = l.skyBottom;
        record->fogColor = l.fogColor;
        // Holds the fog's start, one over its length, and an on/off flag. A start of 20 and end of
        // 120 give 0.01; equal ends give 1000 rather than a division by zero.
        record->fog = Vec4(l.fogStart, 1 / std::max(l.fogEnd - l.fogStart, 1e-3f), l.fog ? 1.0f : 0.0f, 0);
        record->shadowOn = Vec2(m.shadowsDrawn ? 1.0f : 0.0f, l.shadowStrength);
        if (main) {
            // The view's last column is its translation. Without it, the inverse turns screen
            // points into directions, which is all a sky needs.
            Mat4 rotationOnly = main->worldToCameraMatrix();
            rotationOnly[3] = Vec4(0, 0, 0, 1);
            record->skyInverseViewProj = glm::inverse(main->projectionMatrix() * rotationOnly);
        }
        record->drawCalls = stats_.drawCalls;
        // Set last, so a record with this flag is complete.
        record->recorded = true;
    }

    // Runs after the overlays, so the picture includes the UI. The request is dropped even if
    // writing fails.
    if (!m.pendingScreenshot.empty()) {
        SaveScreenshot(m.pendingScreenshot);
        m.pendingScreenshot.clear();
    }
}

void Renderer::SetBatching(bool on) {
    impl_->batching = on;
}

// The record is not owned and must live until the next enabled Render has filled it; null cancels
// a request.
void Renderer::RecordNextFrame(FrameRecord* record) {
    impl_->record = record;
}

// A second request before the next frame replaces the first.
void Renderer::RequestScreenshot(std::filesystem::path file) {
    impl_->pendingScreenshot = std::move(file);
}

// Gives the screen as tightly packed RGBA, top row first. GL returns the bottom row first, so rows
// are copied in reverse: with 3 rows, output row 0 comes from raw row 2.
void Renderer::ReadPixels(std::vector<uint8_t>& rgba) const {
    const int w = Screen::width(), h = Screen::height();
    const size_t row = static_cast<size_t>(w) * 4;
    std::vector<uint8_t> raw(row * static_cast<size_t>(h));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    for (int y = 0; y < h; ++y)
        std::memcpy(&rgba[static_cast<size_t>(y) * row], &raw[static_cast<size_t>(h - 1 - y) * row], row);
}

// Here y counts from the bottom, as GL does, unlike the rows of ReadPixels. Coordinates off the
// screen are clamped to its edge.
std::array<uint8_t, 4> Renderer::ReadPixel(int x, int y) const {
    std::array<uint8_t, 4> p{};
    x = std::clamp(x, 0, Screen::width() - 1);
    y = std::clamp(y, 0, Screen::height() - 1);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    return p;
}

bool Renderer::SaveScreenshot(const std::filesystem::path& file) {
    std::vector<uint8_t> rgba;
    ReadPixels(rgba);
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;  // the frame is opaque whatever alpha was drawn
    if (Screenshot::WritePng(file, Screen::width(), Screen::height(), rgba)) {
        Log::Info("screenshot " + file.string());
        return true;
    }
    Log::Warn("screenshot " + file.string() + " cannot be written");
    return false;
}

// Null and already added passes are ignored. The pass is not owned, so its owner must call
// RemoveOverlay before destroying it.
void Renderer::AddOverlay(OverlayPass* pass) {
    if (pass && std::find(impl_->overlays.begin(), impl_->overlays.end(), pass) == impl_->overlays.end())
        impl_->overlays.push_back(pass);
}

void Renderer::RemoveOverlay(OverlayPass* pass) {
    std::erase(impl_->overlays, pass);
}

// Counts added to stats_ here last until the next enabled Render resets them.
bool Renderer::DrawView(const SceneView& view, int target) {
    return impl_->DrawView(view, target, Screen::width(), Screen::height(), stats_);
}

const Gizmos& Renderer::gizmos() const {
    return impl_->gizmos;
}

bool Renderer::isGles() const {
    return impl_->gles;
}

}  // namespace ib
