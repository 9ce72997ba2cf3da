/*
 * Draws a model into one RGB image of square tiles and saves it as a PNG. WriteSheet measures the
 * unposed parts once and hands that box to every DrawView call, so the tiles share one scale.
 * DrawView gets skinned vertices from Posed, which blends the matrices of JointMatrices, then
 * fills triangles against a depth buffer of its own tile.
 */
#include "PreviewRenderer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

namespace ib::models {

namespace {

// The joints' model-space transforms for a clip at a time.
std::vector<glm::mat4> JointMatrices(const ModelAsset& asset, int clip, float seconds) {
    const Skeleton& skeleton = asset.skeleton;
    // Joints start with no rotation and their rest offset, so one that the clip has no track for
    // keeps its rest pose.
    std::vector<glm::quat> rotation(static_cast<std::size_t>(skeleton.Count()), glm::quat(1, 0, 0, 0));
    std::vector<glm::vec3> translation(static_cast<std::size_t>(skeleton.Count()));
    for (int j = 0; j < skeleton.Count(); ++j)
        translation[static_cast<std::size_t>(j)] = skeleton.LocalOffset(j);
    if (clip >= 0 && static_cast<std::size_t>(clip) < asset.clips.size()) {
        const auto& c = asset.clips[static_cast<std::size_t>(clip)];
        std::size_t k = 0;
        float t = 0;
        if (c.times.size() > 1) {
            // Time wraps, so the clip loops: 2.5 s into a 2 s clip reads 0.5 s, and exactly 2 s
            // reads the start.
            float s = std::fmod(seconds, c.times.back());
            while (k + 2 < c.times.size() && c.times[k + 1] <= s) ++k;
            // With keys at 0, 0.5 and 1 s, a time of 0.75 stops at k = 1 and gives t = 0.25 / 0.5
            // = 0.5. The search halts one short of the last key, so k + 1 stays valid.
            t = std::clamp((s - c.times[k]) / (c.times[k + 1] - c.times[k]), 0.0f, 1.0f);
        }
        // A clip with a single key blends that key with itself.
        auto next = std::min(k + 1, c.times.size() - 1);
        for (const auto& track : c.rotations)
            if (track.joint >= 0 && track.joint < skeleton.Count() && next < track.keys.size())
                rotation[static_cast<std::size_t>(track.joint)] =
                    glm::slerp(track.keys[k], track.keys[next], t);
        for (const auto& track : c.translations)
            if (track.joint >= 0 && track.joint < skeleton.Count() && next < track.keys.size())
                translation[static_cast<std::size_t>(track.joint)] =
                    glm::mix(track.keys[k], track.keys[next], t);
    }
    std::vector<glm::mat4> world(static_cast<std::size_t>(skeleton.Count()));
    for (int j = 0; j < skeleton.Count(); ++j) {
        auto ju = static_cast<std::size_t>(j);
        glm::mat4 local = glm::translate(glm::mat4(1), translation[ju]) * glm::mat4_cast(rotation[ju]);
        int parent = skeleton.Joints()[ju].parent;
        // Works in one pass because a parent comes before its children; a joint whose parent index
        // is not lower is treated as a root.
        world[ju] = parent >= 0 && parent < j ? world[static_cast<std::size_t>(parent)] * local : local;
    }
    // Vertices are stored in model space, so the joint's rest head is first moved to the origin
    // and the posed transform applied after. This needs its own loop: children above must multiply
    // by the parent's transform without this shift.
    for (int j = 0; j < skeleton.Count(); ++j)
        world[static_cast<std::size_t>(j)] =
            world[static_cast<std::size_t>(j)] * glm::translate(glm::mat4(1), -skeleton.Head(j));
    return world;
}

}  // namespace

std::vector<glm::vec3> PreviewRenderer::Posed(const ModelAsset& asset, const Mesh& mesh, int clip,
                                              float seconds, std::vector<glm::vec3>* normals) {
    std::vector<glm::vec3> out = mesh.positions;
    if (normals) *normals = mesh.normals;
    // A model without a skeleton, or a mesh without a full skin, is returned as it was built.
    if (asset.skeleton.Empty() || mesh.joints.size() != mesh.VertexCount() ||
        mesh.weights.size() != mesh.VertexCount())
        return out;
    auto skin = JointMatrices(asset, clip, seconds);
    for (std::size_t v = 0; v < mesh.VertexCount(); ++v) {
        // A weighted sum of the joint matrices; slots that name a joint outside the skeleton add
        // nothing.
        glm::mat4 m(0);
        for (int i = 0; i < 4; ++i) {
            std::size_t j = mesh.joints[v][i];
            if (j < skin.size()) m += skin[j] * mesh.weights[v][i];
        }
        out[v] = glm::vec3(m * glm::vec4(mesh.positions[v], 1));
        // Blending rotations can shorten a vector, hence the normalising.
        if (normals) (*normals)[v] = glm::normalize(glm::mat3(m) * mesh.normals[v]);
    }
    return out;
}

void PreviewRenderer::DrawView(const ModelAsset& asset, int clip, float seconds, float yawDegrees,
                               glm::vec3 lo, glm::vec3 hi, std::vector<std::uint8_t>& image, int width,
                               int ox, int oy) const {
    // The model turns by the opposite angle instead of the camera moving: at 90 degrees its +x
    // side comes to face the viewer on +z.
    glm::mat3 view = glm::mat3(glm::rotate(glm::mat4(1), glm::radians(-yawDegrees), glm::vec3(0, 1, 0)));
    glm::vec3 centre = (lo + hi) * 0.5f;
    // Half the box's diagonal fits the rest pose at any yaw, and the floor keeps a single-point
    // model from dividing by zero. With 256-pixel tiles and an extent of 2, one unit covers 64
    // pixels.
    float extent = std::max(glm::length(hi - lo) * 0.5f, 1e-3f);
    float scale = static_cast<float>(tile_) * 0.5f / extent;
    glm::vec3 light = glm::normalize(glm::vec3(-0.4f, 0.8f, 0.6f));
    // Larger z is nearer to the viewer, so the buffer starts at the lowest value. It is shared by
    // the parts, which therefore hide one another whatever their order.
    std::vector<float> depth(static_cast<std::size_t>(tile_) * static_cast<std::size_t>(tile_),
                             std::numeric_limits<float>::lowest());
    for (const auto& part : asset.parts) {
        std::vector<glm::vec3> normals;
        auto posed = Posed(asset, part.mesh, clip, seconds, &normals);
        std::vector<glm::vec3> screen(posed.size());
        for (std::size_t v = 0; v < posed.size(); ++v) {
            glm::vec3 p = view * (posed[v] - centre);
            screen[v] = {static_cast<float>(tile_) * 0.5f + p.x * scale,
                         static_cast<float>(tile_) * 0.5f - p.y * scale, p.z};
            normals[v] = view * normals[v];
        }
        const auto& idx = part.mesh.indices;
        for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
            glm::vec3 a = screen[idx[t]], b = screen[idx[t + 1]], c = screen[idx[t + 2]];
            float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            // Flipping y turns counter-clockwise triangles negative: (0,0), (1,0), (0,-1) on
            // screen gives -1. Edge-on triangles with zero area also leave here, before the
            // divisions by area.
            if (area >= 0) continue;  // facing away (screen y points down)
            // Clamped to the tile, so a pose that reaches beyond the rest box is cut off and
            // cannot paint over the neighbouring tile.
            int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
            int x1 = std::min(tile_ - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
            int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
            int y1 = std::min(tile_ - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
            for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) {
                    glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                    // Barycentric weights taken at the pixel's centre. Inside the triangle the
                    // numerators are negative like the area, so the weights come out positive.
                    float w0 = ((b.x - p.x) * (c.y - p.y) - (b.y - p.y) * (c.x - p.x)) / area;
                    float w1 = ((c.x - p.x) * (a.y - p.y) - (c.y - p.y) * (a.x - p.x)) / area;
                    float w2 = 1 - w0 - w1;
                    if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                    float z = w0 * a.z + w1 * b.z + w2 * c.z;
                    auto di = static_cast<std::size_t>(y) * static_cast<std::size_t>(tile_) +
                              static_cast<std::size_t>(x);
                    if (z <= depth[di]) continue;
                    depth[di] = z;
                    glm::vec3 n = glm::normalize(w0 * normals[idx[t]] + w1 * normals[idx[t + 1]] +
                                                 w2 * normals[idx[t + 2]]);
                    glm::vec4 col = (w0 * part.mesh.colours[idx[t]] + w1 * part.mesh.colours[idx[t + 1]] +
                                     w2 * part.mesh.colours[idx[t + 2]]) *
                                    part.material.baseColour;
                    // Runs from 0.35 for a surface turned away from the light to 1 for one facing
                    // it.
                    float lit = 0.35f + 0.65f * std::max(glm::dot(n, light), 0.0f);
                    glm::vec3 rgb = glm::vec3(col) * lit + part.material.emissive;
                    auto pi = (static_cast<std::size_t>(oy + y) * static_cast<std::size_t>(width) +
                               static_cast<std::size_t>(ox + x)) *
                              3;
                    // Gamma encoding for display: a linear 0.5 becomes about 0.73 and is stored as
                    // 186. The clamp catches emissive sums above 1.
                    for (int ch = 0; ch < 3; ++ch)
                        image[pi + static_cast<std::size_t>(ch)] = static_cast<std::uint8_t>(
                            std::clamp(std::pow(rgb[ch], 1 / 2.2f), 0.0f, 1.0f) * 255.0f + 0.5f);
                }
            }
        }
    }
}

bool PreviewRenderer::WriteSheet(const ModelAsset& asset, const std::string& path) const {
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const auto& part : asset.parts) {
        glm::vec3 plo, phi;
        part.mesh.Bounds(plo, phi);
        lo = glm::min(lo, plo);
        hi = glm::max(hi, phi);
    }
    int rows = 1 + static_cast<int>(asset.clips.size());
    int width = tile_ * 4, height = tile_ * rows;
    // The fill value is the light grey background that shows wherever no triangle lands.
    std::vector<std::uint8_t> image(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3,
                                    200);
    for (int side = 0; side < 4; ++side)
        DrawView(asset, -1, 0, 90.0f * static_cast<float>(side), lo, hi, image, width, side * tile_, 0);
    for (int c = 0; c + 1 < rows; ++c) {
        float length = asset.clips[static_cast<std::size_t>(c)].times.empty()
                           ? 0
                           : asset.clips[static_cast<std::size_t>(c)].times.back();
        // Moments at 0, 1/4, 1/2 and 3/4 of the clip. The end is left out because its time would
        // wrap to the start and repeat the first picture.
        for (int k = 0; k < 4; ++k)
            DrawView(asset, c, length * static_cast<float>(k) / 4.0f, 35.0f, lo, hi, image, width, k * tile_,
                     (c + 1) * tile_);
    }
    return stbi_write_png(path.c_str(), width, height, 3, image.data(), width * 3) != 0;
}

}  // namespace ib::models
