#pragma once
// The GL side of Renderer: programs, GPU meshes and textures, the shadow map and the per-frame
// scratch lists (kept between frames so a steady frame allocates nothing).

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

#include "platform/core/Gizmos.h"
#include "platform/core/Ref.h"
#include "platform/render/GlMeshImpl.h"
#include "platform/render/GlShaderImpl.h"
#include "platform/render/OverlayBatch.h"
#include "platform/render/Renderer.h"

namespace ib {

class Camera;
class MeshRenderer;
class OverlayPass;
class ParticleEffect;
class World;

struct Renderer::Impl {
    struct Texture {
        GLuint id = 0;
        int width = 0, height = 0;
        bool alphaOnly = false;
    };
    // One run of instances sharing a mesh and a texture.
    struct Group {
        int mesh = 0, texture = 0;
        size_t first = 0, count = 0;
        bool shadows = true;
    };
    struct Item {
        uint64_t key;
        uint32_t index;  // into instances
    };
    // The scene's lighting for this frame.
    struct Lighting {
        Vec3 toLight{0, 1, 0};
        Vec3 color{1, 1, 1};
        Vec3 ambient{0.35f, 0.38f, 0.45f};
        bool shadows = true;
        float shadowDistance = 30, shadowStrength = 0.8f;
        Vec3 skyTop, skyHorizon, skyBottom, fogColor;
        bool fog = false;
        float fogStart = 40, fogEnd = 160;
    };

    explicit Impl(bool gles);
    ~Impl();

    // Scene → instances (Renderer.cpp).
    void Collect(World& world, RenderStats& stats);
    int ResolveMesh(const std::string& name);
    int ResolveTexture(const std::string& name);
    Mat4 ModelMatrix(const MeshRenderer& r) const;
    void GatherLighting(World& world);

    // Passes (RendererPasses.cpp).
    void ShadowPass(const Camera& main, RenderStats& stats);
    void DrawSky(const Mat4& view, const Mat4& projection);
    void DrawOpaque(const Mat4& viewProj, const Vec3& cameraPosition, RenderStats& stats);
    void DrawParticles(World& world, const Camera& camera, const Mat4& viewProj, RenderStats& stats);
    void DrawGizmos(World& world, const Mat4& viewProj);
    void DrawOverlays(World& world, Renderer& owner, int width, int height);
    void EnsureShadowMap();
    void RefreshEffects(World& world);

    // Textures (Renderer.cpp).
    int AddTexture(int width, int height, const uint8_t* pixels, bool alphaOnly);

    bool gles;
    GlShader lit, shadow, sky, particle, line, overlay;
    struct {
        GLint viewProj, lightViewProj, texture, shadowMap, toLight, lightColor, ambient, camera, fog, fogColor, shadow;
    } litU{};
    GLint shadowViewProj = -1;
    struct {
        GLint inverseViewProj, top, horizon, bottom;
    } skyU{};
    struct {
        GLint viewProj, right, up;
    } particleU{};
    GLint lineViewProj = -1, overlayScreen = -1, overlayTexture = -1;

    std::vector<std::unique_ptr<GlMesh>> meshes;
    std::unordered_map<std::string, int> meshIds;
    std::vector<Texture> textures;  // id → texture; 0 is plain white
    std::unordered_map<std::string, int> textureIds;

    GLuint instanceBuffer = 0;
    size_t instanceCapacity = 0;
    GLuint emptyVao = 0;
    GLuint particleVao = 0, particleBuffer = 0;
    size_t particleCapacity = 0;
    GLuint lineVao = 0, lineBuffer = 0;
    size_t lineCapacity = 0;
    GLuint overlayVao = 0, overlayBuffer = 0, overlayIndices = 0;
    size_t overlayCapacity = 0;  // quads

    GLuint shadowFbo = 0, shadowTexture = 0;
    int shadowSize = 0, wantedShadowSize = 2048;
    Mat4 lightViewProj{1};
    bool shadowsDrawn = false;

    Lighting lighting;
    std::vector<GlInstance> unsorted, instances;
    std::vector<bool> unsortedShadows;
    std::vector<Item> items;
    std::vector<Group> groups;
    std::vector<float> particleData, lineData, overlayData;
    std::vector<Ref<Camera>> cameras;

    std::vector<Ref<ParticleEffect>> effects;
    size_t effectsEntities = SIZE_MAX, effectsObjects = SIZE_MAX;
    const World* effectsWorld = nullptr;

    Gizmos gizmos;
    OverlayBatch batch;
    std::vector<OverlayPass*> overlays;
    std::filesystem::path pendingScreenshot;
};

}  // namespace ib
