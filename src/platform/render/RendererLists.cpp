// The renderer's draw lists: per view, the gathered instances it may see, sorted so that runs of one
// mesh, detail and texture draw as one instanced call, streamed into the instance buffer.
#include <algorithm>
#include <cmath>

#include "platform/render/MeshRenderer.h"
#include "platform/render/RendererImpl.h"
#include "platform/render/SceneView.h"

namespace ib {
namespace {

// Below this share of the view's height [diameter / height], a model part draws its simplified mesh.
constexpr float kLodScreenShare = 0.1f;

}  // namespace

Renderer::Impl::DetailView Renderer::Impl::DetailOf(const SceneView& view) {
    const bool perspective = !view.orthographic;
    return {view.eye, view.projection[1][1], perspective};
}

void Renderer::Impl::BindPalettes(const Group& g) {
    // Streamed like the instances; the bound range is always a whole block, as the programs declare.
    glBindBuffer(GL_UNIFORM_BUFFER, paletteBuffer);
    if (paletteUsed + kPaletteBlockBytes > paletteCapacity) {
        glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(paletteCapacity), nullptr, GL_DYNAMIC_DRAW);
        paletteUsed = 0;
    }
    const size_t bytes = std::min(g.paletteCount, kPaletteBlock) * kJointRows * sizeof(Vec4);
    if (bytes)
        glBufferSubData(GL_UNIFORM_BUFFER, static_cast<GLintptr>(paletteUsed), static_cast<GLsizeiptr>(bytes),
                        &paletteStream.at(g.paletteFirst * kJointRows));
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

bool Renderer::Impl::UsesLod(const Candidate& c, const DetailView& detail) const {
    if (!meshes[static_cast<size_t>(c.mesh)]->hasLod()) return false;
    const float distance = detail.perspective ? glm::distance(c.centre, detail.eye) : 1.0f;
    return c.radius * detail.scale < kLodScreenShare * std::max(distance, 1e-3f);
}

Renderer::Impl::DrawList Renderer::Impl::BuildList(const Frustum& frustum, const DetailView& detail,
                                                   bool castersOnly) {
    items.clear();
    for (uint32_t i = 0; i < candidates.size(); ++i) {
        const Candidate& c = candidates[i];
        if (castersOnly && !c.shadows) continue;
        if (batching && !frustum.Intersects(c.centre, c.radius)) continue;
        const bool lod = UsesLod(c, detail);
        // Mesh, then detail, then texture; skinned parts after the rigid runs of their mesh. Ties
        // keep the gathering order, so the image never flickers.
        const uint64_t key = (static_cast<uint64_t>(c.mesh) << 40) | (static_cast<uint64_t>(lod) << 39) |
                             (static_cast<uint64_t>(c.texture & 0x3fffffff) << 1) | (c.skinned ? 1u : 0u);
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
        const bool lod = batching ? ((item.key >> 39) & 1u) != 0 : UsesLod(c, detail);
        const std::vector<Mat4>* palette = c.skinned ? &c.skinned->skinPalette() : nullptr;
        const bool skinned = palette != nullptr;
        const size_t joints = skinned ? std::min(palette->size(), MeshRenderer::kMaxJoints) : 0;
        Group* last = groups.size() > list.first ? &groups.back() : nullptr;
        // Skinned instances share a run too, as long as their joints fit one palette block.
        const bool joins = batching && last && last->mesh == c.mesh && last->texture == c.texture &&
                           last->lod == lod && last->skinned == skinned &&
                           last->paletteCount + joints <= kPaletteBlock;
        if (!joins) {
            Group g{c.mesh, c.texture, listInstances.size(), 0, lod};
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
