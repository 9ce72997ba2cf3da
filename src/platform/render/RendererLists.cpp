// The renderer's draw lists: per view, the gathered instances it may see, sorted so that runs of one
// mesh, detail and texture draw as one instanced call, streamed into the instance buffer.
#include <algorithm>
#include <cmath>

#include "platform/render/MeshRenderer.h"
#include "platform/render/RendererImpl.h"
#include "platform/render/SceneView.h"

namespace ib {
namespace {

// Below this share of the view's height [diameter / height], a model part draws its simplified mesh,
// and below the second its coarse one.
constexpr float kLodScreenShare = 0.1f;
constexpr float kCoarseScreenShare = 0.03f;
// A skinned caster narrower than this many texels of the shadow map draws its coarse mesh there: its
// outline shows only at the map's resolution, softened by the filter over a few texels. (Not rigid
// ones: a hard-surface prop's coarse copy moves the shadows it casts on itself, its frames and
// bevels, where the eye sees it.)
constexpr float kCoarseShadowTexels = 96;

}  // namespace

Renderer::Impl::DetailView Renderer::Impl::DetailOf(const SceneView& view) {
    const bool perspective = !view.orthographic;
    return {view.eye, view.projection[1][1], perspective, 0};
}

void Renderer::Impl::BindPalettes(const Group& g) {
    BindPaletteRows(g.paletteCount ? &paletteStream.at(g.paletteFirst * kJointRows) : nullptr,
                    g.paletteCount);
}

void Renderer::Impl::BindPaletteRows(const Vec4* rows, size_t joints) {
    // Streamed like the instances; the bound range is always a whole block, as the programs declare.
    glBindBuffer(GL_UNIFORM_BUFFER, paletteBuffer);
    if (paletteUsed + kPaletteBlockBytes > paletteCapacity) {
        glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(paletteCapacity), nullptr, GL_DYNAMIC_DRAW);
        paletteUsed = 0;
    }
    const size_t bytes = rows ? std::min(joints, kPaletteBlock) * kJointRows * sizeof(Vec4) : 0;
    if (bytes)
        glBufferSubData(GL_UNIFORM_BUFFER, static_cast<GLintptr>(paletteUsed), static_cast<GLsizeiptr>(bytes),
                        rows);
    glBindBufferRange(GL_UNIFORM_BUFFER, 0, paletteBuffer, static_cast<GLintptr>(paletteUsed),
                      static_cast<GLsizeiptr>(kPaletteBlockBytes));
    const auto align = static_cast<size_t>(paletteAlign);
    paletteUsed += (std::max(bytes, size_t{1}) + align - 1) / align * align;
}

void Renderer::Impl::AppendJointRows(const Mat4* joints, size_t count, std::vector<Vec4>& rows) {
    for (size_t j = 0; j < count; ++j) {
        const Mat4& m = joints[j];
        for (int r = 0; r < static_cast<int>(kJointRows); ++r)
            rows.emplace_back(m[0][r], m[1][r], m[2][r], m[3][r]);
    }
}

size_t Renderer::Impl::StreamInstances(const GlInstance* data, size_t count) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    if (count > instanceCapacity) {
        instanceCapacity = std::max({count, instanceCapacity * 2, size_t{256}});
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity * sizeof(GlInstance)), nullptr,
                     GL_DYNAMIC_DRAW);
        instanceUsed = 0;
    } else if (instanceUsed + count > instanceCapacity) {
        // Full: fresh storage, so the draws already made keep theirs and nothing waits for them.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity * sizeof(GlInstance)), nullptr,
                     GL_DYNAMIC_DRAW);
        instanceUsed = 0;
    }
    const size_t first = instanceUsed;
    if (count)
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * sizeof(GlInstance)),
                        static_cast<GLsizeiptr>(count * sizeof(GlInstance)), data);
    instanceUsed += count;
    return first;
}

GlMesh::Detail Renderer::Impl::DetailFor(const Candidate& c, const DetailView& detail) const {
    const GlMesh& mesh = *meshes[static_cast<size_t>(c.mesh)];
    if (!mesh.hasLod()) return GlMesh::kFull;
    // By the part's own size: a skinned part's wider culling sphere says nothing about its detail.
    if (detail.mapTexels > 0 && c.skinned && 2 * c.size * detail.mapTexels < kCoarseShadowTexels)
        return mesh.Available(GlMesh::kCoarse);
    const float distance = std::max(detail.perspective ? glm::distance(c.centre, detail.eye) : 1.0f, 1e-3f);
    const float share = c.size * detail.scale / distance;
    const GlMesh::Detail wanted = share < kCoarseScreenShare ? GlMesh::kCoarse
                                  : share < kLodScreenShare  ? GlMesh::kSimplified
                                                             : GlMesh::kFull;
    return mesh.Available(wanted);
}

Renderer::Impl::DrawList Renderer::Impl::BuildList(const Frustum& frustum, const DetailView& detail,
                                                   bool castersOnly) {
    items.clear();
    for (uint32_t i = 0; i < candidates.size(); ++i) {
        const Candidate& c = candidates[i];
        if (castersOnly && !c.shadows) continue;
        if (batching && !frustum.Intersects(c.centre, c.radius)) continue;
        const GlMesh::Detail level = DetailFor(c, detail);
        // Rigid runs, then skinned ones (each kind draws with its own program); in each, mesh, then
        // detail, then texture. Ties keep the gathering order, so the image never flickers.
        const uint64_t key = (static_cast<uint64_t>(c.skinned ? 1u : 0u) << 63) |
                             (static_cast<uint64_t>(c.mesh & 0x7fffff) << 40) |
                             (static_cast<uint64_t>(level) << 38) |
                             (static_cast<uint64_t>(c.texture & 0x3fffffff) << 1);
        items.push_back({batching ? key : 0, i});
    }
    std::sort(items.begin(), items.end(), [](const Item& x, const Item& y) {
        return x.key < y.key || (x.key == y.key && x.index < y.index);
    });
    listInstances.clear();
    listPalettes.clear();
    DrawList list{groups.size(), 0};
    for (const Item& item : items) {
        const Candidate& c = candidates[item.index];
        const auto level =
            batching ? static_cast<GlMesh::Detail>((item.key >> 38) & 3u) : DetailFor(c, detail);
        const std::vector<Mat4>* palette = c.skinned ? &c.skinned->skinPalette() : nullptr;
        const bool skinned = palette != nullptr;
        const size_t joints = skinned ? std::min(palette->size(), MeshRenderer::kMaxJoints) : 0;
        Group* last = groups.size() > list.first ? &groups.back() : nullptr;
        // Skinned instances share a run too, as long as their joints fit one palette block.
        const bool joins = batching && last && last->mesh == c.mesh && last->texture == c.texture &&
                           last->detail == level && last->skinned == skinned &&
                           last->paletteCount + joints <= kPaletteBlock;
        if (!joins) {
            Group g{c.mesh, c.texture, listInstances.size(), 0, level};
            g.skinned = skinned;
            g.paletteFirst = paletteStream.size() / kJointRows;
            groups.push_back(g);
        }
        Group& g = groups.back();
        GlInstance inst = c.instance;
        if (skinned) {
            inst.palette[0] = static_cast<float>(g.paletteCount);
            AppendJointRows(palette->data(), joints, paletteStream);
            g.paletteCount += joints;
            g.joints = std::max(g.joints, static_cast<int>(joints));
        }
        ++g.count;
        listInstances.push_back(inst);
        listPalettes.push_back(palette);
    }
    const size_t base = StreamInstances(listInstances.data(), listInstances.size());
    for (size_t g = list.first; g < groups.size(); ++g) groups[g].first += base;
    list.count = groups.size() - list.first;
    return list;
}

}  // namespace ib
