#pragma once
// The GL side of Renderer: programs, GPU meshes and textures, the shadow map and the per-frame
// scratch lists (kept between frames so a steady frame allocates nothing).

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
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

// The joints a skinned run's draw reads: 256 joints, each the top three rows of its matrix (the
// fourth is always 0 0 0 1), 12 KB of the 16 KB uniform block every GLES 3.0 device takes.
constexpr size_t kPaletteBlock = 256;
constexpr size_t kJointRows = 3;
constexpr size_t kPaletteBlockBytes = kPaletteBlock * kJointRows * sizeof(Vec4);

struct Renderer::Impl {
    struct Texture {
        GLuint id = 0;
        int width = 0, height = 0;
        bool alphaOnly = false;
        GLuint fbo = 0, depth = 0;  // render textures only
        int64_t drawnFrame = -1;    // of a render texture: the frame DrawView last drew it in
        // Overlay textures kept in the overlay atlas (id is then the atlas's): where they sit, as
        // uv = offset + uv × scale on the atlas.
        bool inAtlas = false;
        Vec2 uvOffset{0, 0}, uvScale{1, 1};
    };
    int64_t frameNumber = 0;  // frames rendered
    // The overlay atlas's free space: a skyline of segments, left to right.
    struct Skyline {
        int x = 0, y = 0, width = 0;
    };
    // A mesh instance gathered this frame: what it draws with, where, and a sphere around it.
    struct Candidate {
        GlInstance instance;
        Vec3 centre{0, 0, 0};  // [world]
        float radius = 0;
        float size = 0;  // the radius of the part itself, unposed, which its detail goes by [world]
        int mesh = 0, texture = 0;
        bool shadows = true;
        // A skinned part, whose joints are asked for only once it is found in a view.
        const MeshRenderer* skinned = nullptr;
    };
    // One run of instances sharing a mesh, its detail and a texture.
    struct Group {
        int mesh = 0, texture = 0;
        size_t first = 0, count = 0;            // into the instance buffer
        GlMesh::Detail detail = GlMesh::kFull;  // the level drawn
        // Skinned runs: the joints of all their instances, one after another in paletteStream
        // (at most a palette block's worth), and the most joints one instance has.
        bool skinned = false;
        int joints = 0;
        size_t paletteFirst = 0, paletteCount = 0;
    };
    // The groups one view draws, in order: a range of `groups`.
    struct DrawList {
        size_t first = 0, count = 0;
    };
    // How far detail reaches for a view: its eye and its projection's vertical scale; for a shadow
    // map, also its texels per unit.
    struct DetailView {
        Vec3 eye{0, 0, 0};
        float scale = 1;  // projection[1][1]
        bool perspective = true;
        float mapTexels = 0;  // [texels / m], 0 for a view
    };
    // What a pass draws its runs with: one program for rigid runs, one for skinned runs (and where
    // the latter takes its joint count).
    struct PassPrograms {
        const GlShader* rigid = nullptr;
        const GlShader* skinned = nullptr;
        GLint jointCount = -1;
    };
    // The lit programs' uniforms.
    struct LitUniforms {
        GLint viewProj, lightViewProj, texture, shadowMap, toLight, lightColor, ambientSky, ambientGround,
            camera, fog, fogColor, shadow, pointCount, pointPosition, pointColor;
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
    // The CPU data of a mesh name (its simplified and coarse copies too, for model parts): false
    // when unknown.
    static bool LoadMesh(const std::string& name, Mesh& full, Mesh& lod, Mesh& coarse, std::string& error);
    // The candidates `frustum` may see (only shadow casters when `castersOnly`), sorted by mesh,
    // detail and texture, uploaded and grouped into runs (RendererLists.cpp).
    DrawList BuildList(const Frustum& frustum, const DetailView& detail, bool castersOnly);
    // The level of detail `c` draws at in `detail`'s view (one its mesh has).
    GlMesh::Detail DetailFor(const Candidate& c, const DetailView& detail) const;
    // Puts group `g`'s joints into the palette block the next draw reads.
    void BindPalettes(const Group& g);
    // Puts `joints` joints (kJointRows rows each, at most a block's worth) there.
    void BindPaletteRows(const Vec4* rows, size_t joints);
    // Appends the top kJointRows rows of each of `joints` to `rows`.
    static void AppendJointRows(const Mat4* joints, size_t count, std::vector<Vec4>& rows);
    // Streams `count` instances into the instance buffer; returns the index of the first.
    size_t StreamInstances(const GlInstance* data, size_t count);
    Mat4 ModelMatrix(const MeshRenderer& r) const;
    void GatherLighting(World& world);

    // Passes (RendererPasses.cpp).
    void ShadowPass(const Camera& main, const DetailView& detail, RenderStats& stats);
    void DrawSky(const Mat4& view, const Mat4& projection);
    void UseLit(const SceneView& view);
    void DrawOpaque(const SceneView& view, const DetailView& detail, RenderStats& stats);
    // Draws `list` with `pass`'s programs, handing each skinned group its palette; leaves the rigid
    // program in use.
    void DrawGroups(const DrawList& list, const PassPrograms& pass, bool bindTextures, RenderStats& stats);
    PassPrograms LitPass() const { return {&lit, &litSkinned, litSkinnedJoints}; }
    PassPrograms ShadowPassPrograms() const { return {&shadow, &shadowSkinned, shadowSkinnedJoints}; }
    void DrawTransparent(const SceneView& view, RenderStats& stats);
    bool DrawView(const SceneView& view, int target, int screenWidth, int screenHeight, RenderStats& stats);
    // One model alone into a render texture, under the studio light (RendererPreview.cpp).
    void DrawModelView(const ModelView& view, int target, int screenWidth, int screenHeight,
                       RenderStats& stats);
    static DetailView DetailOf(const SceneView& view);
    // Frame records (RendererRecord.cpp): the triangles of `list` / of the see-through parts.
    void RecordList(const DrawList& list, FrameRecord::Geometry& out);
    void RecordBlended(FrameRecord::Geometry& out);
    // The current values of `program`'s uniforms (skin palettes left out).
    static void RecordUniforms(GLuint program, std::vector<FrameRecord::Uniform>& out);
    const Mesh& RecordedMesh(int mesh, GlMesh::Detail detail);
    void DrawParticles(World& world, const Camera& camera, const Mat4& viewProj, RenderStats& stats);
    void DrawGizmos(World& world, const Mat4& viewProj);
    void EnsureShadowMap();
    // The offscreen target of a scaled-down 3D view (RendererPasses.cpp); binds it.
    void BindScaledView(int width, int height);
    void RefreshEffects(World& world);
    // The overlay passes (RendererOverlays.cpp).
    void DrawOverlays(World& world, Renderer& owner, int width, int height, RenderStats& stats);

    // Textures (RendererTextures.cpp).
    int ResolveTexture(const std::string& name);
    // A file of assets/sprites as a texture (an overlay one when `forOverlay`); 0, with a warning,
    // when it cannot be read.
    int LoadSprite(const std::string& name, bool forOverlay);
    // An image a model file holds, by its reference ("hero.glb#image0").
    int ResolveModelImage(const std::string& name, std::string_view file, size_t image);
    // `surface`: a texture of lit meshes, sampled as linear light (an sRGB format).
    int AddTexture(int width, int height, const uint8_t* pixels, bool alphaOnly, bool surface = false);
    // An overlay texture: into the atlas when it fits there, else a texture of its own.
    int AddOverlayTexture(int width, int height, const uint8_t* pixels, bool alphaOnly, int rows = -1);
    // Overlay atlas (RendererAtlas.cpp): a place for w × h texels, false when full; copies pixels in.
    void MakeAtlas();
    bool PlaceInAtlas(int width, int height, int& x, int& y);
    // Rows [firstRow, endRow) of the texture (the border beside them, below row 0 and above the last).
    void WriteAtlas(const Texture& t, const uint8_t* pixels, int firstRow, int endRow);
    int AddRenderTexture(int width, int height);
    int StoreTexture(const Texture& t);
    static void FreeTexture(Texture& t);

    bool gles;
    // Rigid parts draw with lit and shadow, skinned ones with their skinned copies.
    GlShader lit, litSkinned, shadow, shadowSkinned, sky, particle, line, overlay;
    LitUniforms litU{}, litSkinnedU{};
    GLint shadowViewProj = -1, shadowSkinnedViewProj = -1;
    GLint litSkinnedJoints = -1, shadowSkinnedJoints = -1;  // uJointCount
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
    std::unordered_map<std::string, int> spriteIds;  // overlay copies, in the atlas
    GLuint atlas = 0;
    std::vector<Skyline> skyline;
    Vec2 atlasWhite{0, 0};              // the uv of a white texel of the atlas
    std::vector<uint8_t> atlasScratch;  // a texture's texels with their border, as uploaded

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
    std::vector<GlInstance> listInstances;               // the list being built, in draw order
    std::vector<const std::vector<Mat4>*> listPalettes;  // its instances' joints (null: rigid)
    std::vector<Vec4> paletteStream;  // every skinned run's joints this frame, kJointRows rows each
    GLuint paletteBuffer = 0;
    size_t paletteCapacity = 0, paletteUsed = 0;  // [bytes]
    GLint paletteAlign = 256;
    std::vector<Group> groups;  // every list's of this frame
    DrawList shadowList;
    bool batching = true;  // see Renderer::SetBatching
    // On a CPU rasterizer (vertices on this thread, pixels on its workers once flushed), each pass
    // flushes before its skinned runs. Not on a GPU: a tiler would store and reload its tiles.
    bool flushBeforeSkinning = false;
    std::vector<GlInstance> blended, blendedOrdered;
    std::vector<BlendedPart> blendedParts;
    std::vector<BlendedItem> blendedOrder;
    std::vector<float> particleData, lineData, overlayData;
    std::vector<GLuint> overlayTextures;  // per quad, what it is drawn with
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
    std::vector<Vec4> previewRows;  // previewPalette's joints as the programs read them
    std::vector<GlInstance> previewInstances;

    Gizmos gizmos;
    OverlayBatch batch;
    std::vector<OverlayPass*> overlays;
    std::filesystem::path pendingScreenshot;

    // Recording a frame (RecordNextFrame): the mesh data by id, loaded on first use.
    FrameRecord* record = nullptr;
    FrameRecord::View* recordView = nullptr;  // the render-texture view being drawn
    std::unordered_map<int, Mesh> recordMeshes;
};

}  // namespace ib
