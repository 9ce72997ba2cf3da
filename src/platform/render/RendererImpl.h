#pragma once
// The GL side of Renderer: programs, GPU meshes and textures, the shadow map and the per-frame
// scratch lists (kept between frames so a steady frame allocates nothing).

#include <epoxy/gl.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Gizmos.h"
#include "platform/core/Ref.h"
#include "platform/render/FrameRecord.h"
#include "platform/render/Frustum.h"
#include "platform/render/GlMeshImpl.h"
#include "platform/render/GlShaderImpl.h"
#include "platform/render/OverlayBatch.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneLighting.h"

namespace ib {

class Camera;
class MeshRenderer;
class Model;
struct ModelView;
struct SceneView;
class OverlayPass;
class ParticleEffect;
class World;

struct Renderer::Impl {
    struct Texture {
        GLuint id = 0;
        int width = 0, height = 0;
        bool alphaOnly = false;
        GLuint fbo = 0, depth = 0;  // render textures only
    };
    // A mesh instance gathered this frame: what it draws with, where, and a sphere around it.
    struct Candidate {
        GlInstance instance;
        Vec3 centre{0, 0, 0};  // [world]
        float radius = 0;
        int mesh = 0, texture = 0;
        bool shadows = true;
        const std::vector<Mat4>* palette = nullptr;  // a skinned part's joints
    };
    // One run of instances sharing a mesh, its detail and a texture (a skinned part: a run of one).
    struct Group {
        int mesh = 0, texture = 0;
        size_t first = 0, count = 0;  // into the instance buffer
        bool lod = false;
        const std::vector<Mat4>* palette = nullptr;
    };
    // The groups one view draws, in order: a range of `groups`.
    struct DrawList {
        size_t first = 0, count = 0;
    };
    // How far detail reaches for a view: its eye and its projection's vertical scale.
    struct DetailView {
        Vec3 eye{0, 0, 0};
        float scale = 1;  // projection[1][1]
        bool perspective = true;
    };
    // Where a program takes a skin's palette.
    struct SkinUniforms {
        GLint joints = -1, count = -1;
    };
    struct Item {
        uint64_t key;
        uint32_t index;  // into candidates
    };
    // A see-through instance: what it draws with and where it sits, for ordering.
    struct BlendedPart {
        int mesh = 0, texture = 0;
        Vec3 centre{0, 0, 0};
        float radius = 0;
    };
    struct BlendedItem {
        float farness;   // larger draws first
        uint32_t index;  // into blended
    };

    explicit Impl(bool gles);
    ~Impl();

    // Scene → candidates (Renderer.cpp).
    void Collect(World& world, RenderStats& stats);
    int ResolveMesh(const std::string& name);
    // The CPU data of a mesh name (its simplified copy too, for model parts): false when unknown.
    static bool LoadMesh(const std::string& name, Mesh& full, Mesh& lod, std::string& error);
    // The candidates `frustum` may see (only shadow casters when `castersOnly`), sorted by mesh,
    // detail and texture, uploaded and grouped into runs (RendererLists.cpp).
    DrawList BuildList(const Frustum& frustum, const DetailView& detail, bool castersOnly);
    // Streams `count` instances into the instance buffer; returns the index of the first.
    size_t StreamInstances(const GlInstance* data, size_t count);
    Mat4 ModelMatrix(const MeshRenderer& r) const;
    void GatherLighting(World& world);

    // Passes (RendererPasses.cpp).
    void ShadowPass(const Camera& main, const DetailView& detail, RenderStats& stats);
    void DrawSky(const Mat4& view, const Mat4& projection);
    void UseLit(const SceneView& view);
    void DrawOpaque(const SceneView& view, const DetailView& detail, RenderStats& stats);
    // Draws `list` with the current program, handing each skinned group its palette.
    void DrawGroups(const DrawList& list, const SkinUniforms& skin, bool bindTextures, RenderStats& stats);
    void DrawTransparent(const SceneView& view, RenderStats& stats);
    void DrawView(const SceneView& view, int target, int screenWidth, int screenHeight, RenderStats& stats);
    // One model alone into a render texture, under the studio light (RendererPreview.cpp).
    void DrawModelView(const ModelView& view, int target, int screenWidth, int screenHeight,
                       RenderStats& stats);
    static DetailView DetailOf(const SceneView& view);
    // Frame records (RendererRecord.cpp): the triangles of `list` / of the see-through parts.
    void RecordList(const DrawList& list, std::vector<Vec3>* positions,
                    std::vector<FrameRecord::Vertex>* shaded);
    void RecordBlended(std::vector<FrameRecord::Vertex>& out);
    const Mesh& RecordedMesh(int mesh, bool lod);
    void DrawParticles(World& world, const Camera& camera, const Mat4& viewProj, RenderStats& stats);
    void DrawGizmos(World& world, const Mat4& viewProj);
    void EnsureShadowMap();
    // The offscreen target of a scaled-down 3D view (RendererPasses.cpp); binds it.
    void BindScaledView(int width, int height);
    void RefreshEffects(World& world);
    // The overlay passes (RendererOverlays.cpp).
    void DrawOverlays(World& world, Renderer& owner, int width, int height);

    // Textures (RendererTextures.cpp).
    int ResolveTexture(const std::string& name);
    // An image a model file holds, by its reference ("hero.glb#image0").
    int ResolveModelImage(const std::string& name, std::string_view file, size_t image);
    int AddTexture(int width, int height, const uint8_t* pixels, bool alphaOnly);
    int AddRenderTexture(int width, int height);
    int StoreTexture(const Texture& t);
    static void FreeTexture(Texture& t);

    bool gles;
    GlShader lit, shadow, sky, particle, line, overlay;
    struct {
        GLint viewProj, lightViewProj, texture, shadowMap, toLight, lightColor, ambientSky, ambientGround,
            camera, fog, fogColor, shadow, pointCount, pointPosition, pointColor;
    } litU{};
    GLint shadowViewProj = -1;
    SkinUniforms litSkin, shadowSkin;
    struct {
        GLint inverseViewProj, top, horizon, bottom;
    } skyU{};
    struct {
        GLint viewProj, right, up;
    } particleU{};
    GLint lineViewProj = -1, overlayScreen = -1, overlayTexture = -1;

    std::vector<std::unique_ptr<GlMesh>> meshes;
    std::vector<std::string> meshNames;  // by id
    std::unordered_map<std::string, int> meshIds;
    std::vector<Texture> textures;  // id → texture; 0 is plain white
    std::unordered_map<std::string, int> textureIds;

    GLuint instanceBuffer = 0;
    size_t instanceCapacity = 0, instanceUsed = 0;  // [instances]
    GLuint blendedBuffer = 0;  // the see-through instances, ordered for the view being drawn
    size_t blendedCapacity = 0;
    GLuint emptyVao = 0;
    GLuint particleVao = 0, particleBuffer = 0;
    size_t particleCapacity = 0;
    GLuint lineVao = 0, lineBuffer = 0;
    size_t lineCapacity = 0;
    GLuint overlayVao = 0, overlayBuffer = 0, overlayIndices = 0;
    size_t overlayCapacity = 0;  // quads

    GLuint shadowFbo = 0, shadowTexture = 0;
    GLuint scaledFbo = 0, scaledColor = 0, scaledDepth = 0;  // the scaled-down 3D view
    int scaledWidth = 0, scaledHeight = 0;
    int shadowSize = 0, wantedShadowSize = 2048;
    Mat4 lightViewProj{1};
    bool shadowsDrawn = false;

    SceneLighting lighting;
    World* lightingWorld = nullptr;  // whose lamps light the views drawn this frame
    std::array<SceneLighting::PointLight, SceneLighting::kMaxPointLights> pointLights{};
    std::vector<Candidate> candidates;
    std::vector<Item> items;
    std::vector<GlInstance> listInstances;  // the list being built, in draw order
    std::vector<Group> groups;              // every list's of this frame
    DrawList shadowList;
    std::vector<GlInstance> blended, blendedOrdered;
    std::vector<BlendedPart> blendedParts;
    std::vector<BlendedItem> blendedOrder;
    std::vector<float> particleData, lineData, overlayData;
    std::vector<Ref<Camera>> cameras;

    std::vector<Ref<ParticleEffect>> effects;
    uint64_t effectsVersion = UINT64_MAX;  // the world's structure version the snapshot was taken at
    const World* effectsWorld = nullptr;

    // What a previewed model's parts draw with, resolved once per model file.
    struct PreviewPart {
        int mesh = 0, texture = 0, node = 0, skin = -1;
        GlInstance look{};  // colour, emissive and surface; the matrix is set per draw
    };
    struct PreviewModel {
        std::string file;
        std::vector<PreviewPart> parts;
        // The sphere around the rest pose, taken about the upright axis the preview turns on.
        Vec3 centre{0, 0, 0};
        float radius = 1;
    };
    std::vector<PreviewModel> previewModels;  // a few: looked up by file name without allocating
    const PreviewModel& ResolvePreview(const Model& m, std::string_view file);
    std::vector<Mat4> previewWorld;  // per node of the model being previewed
    std::vector<Mat4> previewPalette;
    std::vector<GlInstance> previewInstances;
    GLuint previewBuffer = 0;
    size_t previewCapacity = 0;

    Gizmos gizmos;
    OverlayBatch batch;
    std::vector<OverlayPass*> overlays;
    std::filesystem::path pendingScreenshot;

    // Recording a frame (RecordNextFrame): the mesh data by id, loaded on first use.
    FrameRecord* record = nullptr;
    std::unordered_map<int, Mesh> recordMeshes;
};

}  // namespace ib
