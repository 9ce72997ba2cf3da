#include "platform/render/Renderer.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Atmosphere.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/OverlayPass.h"
#include "platform/render/ProceduralPose.h"
#include "platform/render/RendererImpl.h"
#include "platform/render/SceneView.h"
#include "platform/render/Screen.h"
#include "platform/render/Screenshot.h"

namespace ib {
namespace {

Vec3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

bool InWorld(const Component& c, const World& world) {
    return c.entity().world() == &world;
}

// A part's local matrix with its pose offset applied about its pivot.
Mat4 PosedLocal(const Transform& t, ProceduralPose::Part part, const ProceduralPose::Offset& o) {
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
    GlShader* programs[] = {&lit, &shadow, &sky, &particle, &line, &overlay};
    const char* names[] = {"lit", "shadow", "sky", "particle", "line", "overlay"};
    for (size_t i = 0; i < 6; ++i)
        if (!programs[i]->Build(shaders::Get(names[i]), es, error))
            throw RenderError("shaders do not build: " + error);
    litU = {lit.Uniform("uViewProj"),  lit.Uniform("uLightViewProj"),  lit.Uniform("uTexture"),
            lit.Uniform("uShadowMap"), lit.Uniform("uToLight"),        lit.Uniform("uLightColor"),
            lit.Uniform("uAmbient"),   lit.Uniform("uCameraPosition"), lit.Uniform("uFog"),
            lit.Uniform("uFogColor"),  lit.Uniform("uShadow")};
    shadowViewProj = shadow.Uniform("uLightViewProj");
    litSkin = {lit.Uniform("uJoints"), lit.Uniform("uJointCount")};
    shadowSkin = {shadow.Uniform("uJoints"), shadow.Uniform("uJointCount")};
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
    AddTexture(1, 1, white, false);  // id 0, the first texture made

    Mesh box = Mesh::Box();
    meshes.push_back(std::make_unique<GlMesh>(box));
    meshIds["box"] = 0;
}

Renderer::Impl::~Impl() {
    for (Texture& t : textures) FreeTexture(t);
    meshes.clear();
    glDeleteBuffers(1, &instanceBuffer);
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

int Renderer::Impl::ResolveMesh(const std::string& name) {
    if (auto it = meshIds.find(name); it != meshIds.end()) return it->second;
    Mesh m;
    std::string error;
    int id = 0;  // unknown names draw the box
    if (Mesh::Procedural(name, m) || Mesh::Load(name, m, error)) {
        meshes.push_back(std::make_unique<GlMesh>(m));
        id = static_cast<int>(meshes.size() - 1);
    } else {
        Log::Warn("mesh \"" + name + "\" is neither a shape nor a mesh file (" + error + "); drawing a box");
    }
    meshIds[name] = id;
    return id;
}

Mat4 Renderer::Impl::ModelMatrix(const MeshRenderer& r) const {
    const Animator* animator = r.poseSource();
    if (!animator || !animator->isActiveAndEnabled()) return r.transform().LocalToWorld();
    const AnimatorPose pose = ModelRenderer::ProceduralShare(animator->Pose(0), r.clipSource.get());
    if (pose.pose.empty() && pose.nextPose.empty()) return r.transform().LocalToWorld();
    using P = ProceduralPose;
    const P::Function a = pose.pose.empty() ? nullptr : P::Find(pose.pose);
    const P::Function b =
        pose.nextPose.empty() ? (pose.nextClip.empty() ? a : nullptr) : P::Find(pose.nextPose);
    auto offset = [&](P::Part part) { return P::Blend(a, pose.phase, b, pose.nextPhase, pose.blend, part); };

    const Entity* root = &animator->entity();
    const Entity* chain[16];
    int n = 0;
    const Entity* e = &r.entity();
    for (; e && e != root && n < 16; e = e->parent()) chain[n++] = e;
    if (e != root) return r.transform().LocalToWorld();  // deeper than any model we pose

    const P::Offset ro = offset(P::Part::Root);
    Mat4 m = root->transform().LocalToWorld();
    m = glm::translate(m, ro.translation) * glm::mat4_cast(ro.rotation);
    m = glm::scale(m, Vec3(ro.scale));
    if (n == 0) return m;  // the mesh sits on the root itself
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
    Lighting l;
    l.toLight = glm::normalize(Vec3(0.35f, 1.0f, -0.45f));  // a sun from above, behind the default view
    for (const Ref<Light>& ref : Light::all()) {
        const Light* light = ref.Get();
        if (!light || !InWorld(*light, world)) continue;
        l.toLight = -light->transform().forward();
        l.color = Rgb(light->color) * std::max(light->intensity, 0.0f);
        l.ambient = Rgb(light->ambient);
        l.shadows = light->shadows;
        l.shadowDistance = std::max(light->shadowDistance, 1.0f);
        l.shadowStrength = Math::Clamp01(light->shadowStrength);
        break;
    }
    static const Atmosphere defaults;  // never enabled, so never in the registry
    const Atmosphere* atmosphere = &defaults;
    for (const Ref<Atmosphere>& ref : Atmosphere::all())
        if (const Atmosphere* a = ref.Get(); a && InWorld(*a, world)) {
            atmosphere = a;
            break;
        }
    l.skyTop = Rgb(atmosphere->skyTop);
    l.skyHorizon = Rgb(atmosphere->skyHorizon);
    l.skyBottom = Rgb(atmosphere->skyBottom);
    l.fog = atmosphere->fog && atmosphere->fogEnd > atmosphere->fogStart;
    l.fogColor = Rgb(atmosphere->fogColor);
    l.fogStart = atmosphere->fogStart;
    l.fogEnd = atmosphere->fogEnd;
    lighting = l;
}

void Renderer::Impl::Collect(World& world, RenderStats& stats) {
    unsorted.clear();
    unsortedShadows.clear();
    items.clear();
    blended.clear();
    blendedParts.clear();
    skinnedInstances.clear();
    skinnedGroups.clear();
    for (const Ref<MeshRenderer>& ref : MeshRenderer::all()) {
        MeshRenderer* r = ref.Get();
        if (!r || !InWorld(*r, world)) continue;
        auto& res = r->resolved_;
        if (res.meshId < 0 || res.mesh != r->mesh) {
            res.mesh = r->mesh;
            res.meshId = ResolveMesh(r->mesh);
        }
        if (res.textureId < 0 || res.texture != r->texture) {
            res.texture = r->texture;
            res.textureId = ResolveTexture(r->texture);
        }
        GlInstance inst;
        const Mat4 model = ModelMatrix(*r);
        std::memcpy(inst.model, &model[0][0], sizeof inst.model);
        const Color& c = r->color;
        const Color& em = r->emissive;
        inst.color[0] = c.r, inst.color[1] = c.g, inst.color[2] = c.b, inst.color[3] = c.a;
        inst.emissive[0] = em.r, inst.emissive[1] = em.g, inst.emissive[2] = em.b, inst.emissive[3] = 0;
        if (!r->skinPalette.empty()) {
            // Its own palette: a group of one, after the shared ones.
            skinnedGroups.push_back(
                {res.meshId, res.textureId, skinnedInstances.size(), 1, r->castShadows, &r->skinPalette});
            skinnedInstances.push_back(inst);
            continue;
        }
        if (c.a < 1) {
            // Ordered per view when drawn (DrawTransparent).
            blended.push_back(inst);
            blendedParts.push_back({res.meshId, res.textureId, Vec3(model[3])});
            continue;
        }
        // Groups by mesh, then texture, then shadow casting.
        const uint64_t key = (static_cast<uint64_t>(res.meshId) << 33) |
                             (static_cast<uint64_t>(res.textureId) << 1) | (r->castShadows ? 0u : 1u);
        items.push_back({key, static_cast<uint32_t>(unsorted.size())});
        unsorted.push_back(inst);
    }
    std::sort(items.begin(), items.end(), [](const Item& x, const Item& y) {
        return x.key < y.key || (x.key == y.key && x.index < y.index);
    });
    instances.resize(unsorted.size());
    groups.clear();
    for (size_t i = 0; i < items.size(); ++i) {
        instances[i] = unsorted[items[i].index];
        const int mesh = static_cast<int>(items[i].key >> 33);
        const int texture = static_cast<int>((items[i].key >> 1) & 0xffffffffu);
        const bool shadows = (items[i].key & 1u) == 0;
        if (groups.empty() || groups.back().mesh != mesh || groups.back().texture != texture ||
            groups.back().shadows != shadows)
            groups.push_back({mesh, texture, i, 0, shadows});
        ++groups.back().count;
    }
    for (Group g : skinnedGroups) {
        g.first += instances.size();
        groups.push_back(g);
    }
    instances.insert(instances.end(), skinnedInstances.begin(), skinnedInstances.end());
    stats.instances = static_cast<int64_t>(instances.size() + blended.size());

    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const size_t bytes = instances.size() * sizeof(GlInstance);
    if (instances.size() > instanceCapacity) {
        instanceCapacity = std::max(instances.size(), instanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity * sizeof(GlInstance)), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

// --- Renderer ----------------------------------------------------------------------------------------

namespace {
std::vector<Renderer::OverlayFactory>& DefaultOverlays() {
    static std::vector<Renderer::OverlayFactory> factories;  // filled by static initialisers
    return factories;
}
}  // namespace

Renderer::Renderer() : impl_(std::make_unique<Impl>(!epoxy_is_desktop_gl())) {
    for (OverlayFactory make : DefaultOverlays())
        if (std::unique_ptr<OverlayPass> pass = make()) {
            AddOverlay(pass.get());
            ownedOverlays_.push_back(std::move(pass));
        }
}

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
    renderScale_ = scale == scale ? std::clamp(scale, 0.25f, 1.0f) : 1.0f;
}

void Renderer::BeforeClear(World&) {
    impl_->effects.clear();
    impl_->effectsWorld = nullptr;
}

void Renderer::Render(World& world) {
    if (!enabled_) return;
    Impl& m = *impl_;
    stats_ = {};
    const int width = Screen::width(), height = Screen::height();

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
    const Ref<Camera> mainRef = Camera::main();
    const Camera* main = mainRef.Get();
    if (main && !InWorld(*main, world)) main = nullptr;
    if (!main && !m.cameras.empty()) main = m.cameras.front().Get();

    m.shadowsDrawn = false;
    if (main && m.lighting.shadows && shadowsEnabled_) m.ShadowPass(*main, stats_);

    // A lighter graphics level draws the 3D view smaller and stretches it over the screen.
    const bool scaled = renderScale_ < 1;
    const int viewWidth =
        scaled ? std::max(1, static_cast<int>(static_cast<float>(width) * renderScale_)) : width;
    const int viewHeight =
        scaled ? std::max(1, static_cast<int>(static_cast<float>(height) * renderScale_)) : height;
    stats_.viewWidth = viewWidth;
    stats_.viewHeight = viewHeight;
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
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(m.lighting.skyHorizon.x, m.lighting.skyHorizon.y, m.lighting.skyHorizon.z, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const Camera::PixelRect screen{0, 0, width, height};
    bool first = true;
    for (const Ref<Camera>& ref : m.cameras) {
        const Camera* cam = ref.Get();
        if (!cam) continue;
        const Camera::PixelRect r = toView(cam->pixelRect());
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
        if (first || !whole) m.DrawSky(view.view, view.projection);
        glClear(GL_DEPTH_BUFFER_BIT);
        first = false;
        m.DrawOpaque(view, stats_);
        m.DrawTransparent(view, stats_);
        m.DrawParticles(world, *cam, viewProj, stats_);
        if (cam == main) m.DrawGizmos(world, viewProj);
        if (!whole) glDisable(GL_SCISSOR_TEST);
        ++stats_.cameras;
    }
    if (scaled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m.scaledFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, viewWidth, viewHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glViewport(0, 0, width, height);
    m.DrawOverlays(world, *this, width, height);

    if (!m.pendingScreenshot.empty()) {
        SaveScreenshot(m.pendingScreenshot);
        m.pendingScreenshot.clear();
    }
}

void Renderer::RequestScreenshot(std::filesystem::path file) {
    impl_->pendingScreenshot = std::move(file);
}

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

void Renderer::AddOverlay(OverlayPass* pass) {
    if (pass && std::find(impl_->overlays.begin(), impl_->overlays.end(), pass) == impl_->overlays.end())
        impl_->overlays.push_back(pass);
}

void Renderer::RemoveOverlay(OverlayPass* pass) {
    std::erase(impl_->overlays, pass);
}

void Renderer::DrawView(const SceneView& view, int target) {
    impl_->DrawView(view, target, Screen::width(), Screen::height(), stats_);
}

const Gizmos& Renderer::gizmos() const {
    return impl_->gizmos;
}

bool Renderer::isGles() const {
    return impl_->gles;
}

}  // namespace ib
