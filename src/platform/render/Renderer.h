#pragma once
// The GL renderer, an engine service: each frame's Render draws the world's enabled cameras in depth
// order (lower first), each into its rect of the screen, then the overlay passes, into the current GL
// context's default framebuffer. The screen is cleared to the sky's horizon colour; the first camera
// draws the sky in its rect, later ones only clear depth, unless their rect is not the whole screen:
// those draw their own sky inside it. Drawn: every enabled MeshRenderer (sorted and instanced
// by mesh and texture, culled to each camera's view and to the shadow map's volume, far model parts
// with their simplified mesh), lit as SceneLighting gathers it (the sun with a shadow map, sky and
// ground ambient, the nearest lamps, an Atmosphere's preset) and shown in display colours through a
// filmic curve (see ColorSpace), fogged, over the Atmosphere's sky gradient; see-through ones (colour alpha <
// 1) after the others, back to front, blended and without writing depth (and casting no shadow); particle
// billboards of every playing ParticleEffect; gizmos while Gizmos::IsEnabled(). Overlay passes may draw
// further views of the scene into render textures (DrawView), for maps.
//
// Needs a current GL context (open a Window first) for its whole life; throws RenderError when the
// shaders do not build. Headless runs use NullRenderer instead and never touch GL.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Service.h"
#include "platform/math/Math.h"

namespace ib {

class Gizmos;
class OverlayPass;
struct ModelView;
struct SceneView;

class RenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct FrameRecord;

/// What the last frame drew.
struct RenderStats {
    int cameras = 0;
    /// Every draw call, and of them those of the overlay passes' quads.
    int drawCalls = 0, overlayDrawCalls = 0;
    /// Mesh instances gathered from the scene, drawn or not.
    int64_t instances = 0;
    /// Instances drawn by the cameras and the views drawn into textures (after culling to each
    /// view, summed over the views) and into the shadow map (after culling to the light's volume).
    int64_t litInstances = 0, shadowInstances = 0;
    /// Of those, the instances drawn with a simplified or coarse copy of their mesh (far away).
    int64_t lodInstances = 0;
    int64_t triangles = 0;
    int particles = 0;
    /// Side of the shadow map the shadow pass drew [texels]; 0: no shadow pass this frame.
    int shadowMapSize = 0;
    /// Size the 3D view was drawn at before it was stretched to the screen [pixels].
    int viewWidth = 0;
    int viewHeight = 0;
    /// Time each pass took, GPU work included [milliseconds]; measured only while SetPassTiming is
    /// on. `lit` holds the opaque and see-through meshes and the particles, `ui` the overlay passes.
    double shadowMs = 0, skyMs = 0, litMs = 0, uiMs = 0;
};

class Renderer : public Service {
public:
    /// Builds the shaders and GPU resources in the current context. Throws RenderError.
    Renderer();
    ~Renderer() override;

    /// Draws the frame (nothing while disabled).
    void Render(World& world) override;
    /// Forgets its snapshot of the world's particle effects before the entities go.
    void BeforeClear(World& world) override;

    /// Turns drawing on or off [default on]; off leaves the framebuffer as it is.
    void SetEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }
    /// Shadow map size [texels per side, >= 64; default 2048]. Takes effect on the next frame.
    void SetShadowMapSize(int texels);
    /// Turns the shadow pass off (no light casts shadows) or lets the lights decide [default on].
    void SetShadowsEnabled(bool on) { shadowsEnabled_ = on; }
    bool shadowsEnabled() const { return shadowsEnabled_; }
    /// Draws the 3D view at this share of the screen's pixels per side, then stretches it to the
    /// screen (the UI stays sharp) [0.25, 1; default 1].
    void SetRenderScale(float scale);
    float renderScale() const { return renderScale_; }
    /// Times each pass into stats() (waiting for the GPU after each, which slows the frame: for
    /// benchmarks) [default off].
    void SetPassTiming(bool on) { passTiming_ = on; }
    /// Sorting, instancing and culling [default on]. Off, every mesh is drawn with a call of its
    /// own in the order the renderers were enabled, nothing culled: the plain way, as a reference
    /// picture for tests. Far model parts still take their simplified mesh.
    void SetBatching(bool on);
    /// Writes what the next frame draws into `record` (world-space triangles per pass, the overlay
    /// quads and the passes' settings), for replaying it elsewhere; null stops. Slow: for benchmarks.
    void RecordNextFrame(FrameRecord* record);

    /// Writes the frame at the end of the next Render to `file` (PNG).
    void RequestScreenshot(std::filesystem::path file);
    /// Writes what has been drawn so far this frame to `file` (PNG); call after Render and before
    /// Window::Present. False, with a warning logged, when the file cannot be written.
    bool SaveScreenshot(const std::filesystem::path& file);
    /// The drawn frame, top row first, 4 bytes per pixel (Screen's size).
    void ReadPixels(std::vector<uint8_t>& rgba) const;
    /// One drawn pixel at (x, y) [pixels from the bottom left], RGBA.
    std::array<uint8_t, 4> ReadPixel(int x, int y) const;

    /// Adds a pass drawn over the 3D view each frame (not owned; remove it before it dies).
    void AddOverlay(OverlayPass* pass);
    void RemoveOverlay(OverlayPass* pass);
    /// Makes one pass per Renderer created from now on: that renderer owns it and draws it before the
    /// passes added later (the UI registers its pass this way when its library is linked).
    using OverlayFactory = std::unique_ptr<OverlayPass> (*)();
    static void RegisterDefaultOverlay(OverlayFactory factory);
    /// The passes drawn each frame, in order.
    const std::vector<OverlayPass*>& overlays() const;
    /// The overlay texture of sprite `name` in assets/sprites/ (loaded on first use, then cached);
    /// 0, plain white, with one warning, when the file cannot be read.
    int SpriteTexture(const std::string& name);

    /// A texture for overlays from `pixels` (width × height, bottom row first): 4 bytes per pixel,
    /// or 1 (coverage, read as white with that alpha, for glyph atlases) when `alphaOnly`. Returns
    /// its id (> 0). Throws std::invalid_argument for a bad size. With `rows` >= 0 only the bottom
    /// `rows` rows are written now (a glyph atlas still mostly empty); the others hold undefined
    /// texels until UpdateTexture writes them.
    int CreateTexture(int width, int height, const uint8_t* pixels, bool alphaOnly = false, int rows = -1);
    /// Replaces a texture's pixels (same size and kind as created; `pixels` holds the whole
    /// texture), rows [firstRow, firstRow + rowCount) only when `rowCount` >= 0 (clamped to the
    /// texture). Unknown ids are ignored.
    void UpdateTexture(int id, const uint8_t* pixels, int firstRow = 0, int rowCount = -1);
    /// Frees a texture made with CreateTexture or CreateRenderTexture (scene textures, loaded by
    /// name, stay).
    void DestroyTexture(int id);
    /// A texture that DrawView draws into and overlays show, width × height [pixels, 1..4096], with
    /// its own depth buffer. Returns its id (> 0). Throws std::invalid_argument for a bad size and
    /// RenderError when the GL cannot draw into it.
    int CreateRenderTexture(int width, int height);
    /// Draws the meshes gathered for this frame, seen by `view` and lit as the cameras see them (no
    /// particles, no gizmos), into render texture `target`, cleared to the view's background first.
    /// Meant for overlay passes, which run once the cameras have drawn; leaves the screen's
    /// framebuffer bound. Ids of other textures are ignored. Returns whether it drew: a texture
    /// drawn fewer than `view.refreshFrames` frames ago keeps its picture (except in a recorded
    /// frame, which draws every view).
    bool DrawView(const SceneView& view, int target);
    /// Draws `view`'s model alone into render texture `target`, cleared to its background first,
    /// under a studio light of its own (a key light and a soft sky; no shadows, fog or lamps),
    /// whatever lights the scene. For previews in the UI; like DrawView, leaves the screen's
    /// framebuffer bound. Ids of other textures are ignored.
    void DrawModel(const ModelView& view, int target);

    /// What the last frame drew.
    const RenderStats& stats() const { return stats_; }
    /// The gizmo calls drawn in the last frame.
    const Gizmos& gizmos() const;
    /// Whether the context is OpenGL ES.
    bool isGles() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    std::vector<std::unique_ptr<OverlayPass>> ownedOverlays_;  // made by the default factories
    bool enabled_ = true;
    bool shadowsEnabled_ = true;
    float renderScale_ = 1;
    bool passTiming_ = false;
    RenderStats stats_;
};

}  // namespace ib
