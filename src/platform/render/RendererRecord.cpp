// Frame records (Renderer::RecordNextFrame): the triangles each pass drew, in world space, for a
// replay without the engine. Slow by design (the mesh data is read back by name); never on while
// playing.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RendererImpl.h"

namespace ib {
namespace {

Mat4 MatrixOf(const GlInstance& inst) {
    Mat4 m;
    std::memcpy(&m[0][0], inst.model, sizeof inst.model);
    return m;
}

// A vertex as the GPU places it: bent by its skin's palette (when given), then by the instance.
void Place(const Mesh::Vertex& v, const Mat4& model, const std::vector<Mat4>* palette, Vec3& position,
           Vec3& normal) {
    Mat4 skin(1);
    if (palette && !palette->empty()) {
        skin = Mat4(0);
        const size_t joints = std::min(palette->size(), MeshRenderer::kMaxJoints);
        for (size_t k = 0; k < 4; ++k)
            skin += v.weights[static_cast<int>(k)] * (*palette)[std::min<size_t>(v.joints[k], joints - 1)];
    }
    const Mat4 m = model * skin;
    position = Vec3(m * Vec4(v.position, 1));
    normal = glm::normalize(glm::transpose(glm::inverse(glm::mat3(m))) * v.normal);
}

}  // namespace

const Mesh& Renderer::Impl::RecordedMesh(int mesh, bool lod) {
    const int key = mesh * 2 + (lod ? 1 : 0);
    if (auto it = recordMeshes.find(key); it != recordMeshes.end()) return it->second;
    Mesh full, simplified;
    std::string error;
    if (!LoadMesh(meshNames.at(static_cast<size_t>(mesh)), full, simplified, error))
        Log::Warn("frame record: " + error);
    Mesh& out = recordMeshes[key];
    out = lod && !simplified.indices.empty() ? simplified : full;
    return out;
}

void Renderer::Impl::RecordList(const DrawList& list, std::vector<Vec3>* positions,
                                std::vector<FrameRecord::Vertex>* shaded) {
    for (size_t g = list.first; g < list.first + list.count; ++g) {
        const Group& group = groups[g];
        const Mesh& mesh = RecordedMesh(group.mesh, group.lod);
        const size_t first = group.first - (instanceUsed - listInstances.size());
        for (size_t k = 0; k < group.count; ++k) {
            const GlInstance& inst = listInstances.at(first + k);
            const Mat4 model = MatrixOf(inst);
            for (uint32_t index : mesh.indices) {
                const Mesh::Vertex& v = mesh.vertices.at(index);
                FrameRecord::Vertex out;
                Place(v, model, group.palette, out.position, out.normal);
                if (positions) positions->push_back(out.position);
                if (!shaded) continue;
                out.color = Vec4(inst.color[0], inst.color[1], inst.color[2], inst.color[3]) * v.color;
                out.emissive = Vec3(inst.emissive[0], inst.emissive[1], inst.emissive[2]);
                shaded->push_back(out);
            }
        }
    }
}

void Renderer::Impl::RecordBlended(std::vector<FrameRecord::Vertex>& out) {
    for (const BlendedItem& item : blendedOrder) {
        const GlInstance& inst = blended.at(item.index);
        const Mesh& mesh = RecordedMesh(blendedParts.at(item.index).mesh, false);
        const Mat4 model = MatrixOf(inst);
        for (uint32_t index : mesh.indices) {
            const Mesh::Vertex& v = mesh.vertices.at(index);
            FrameRecord::Vertex o;
            Place(v, model, nullptr, o.position, o.normal);
            o.color = Vec4(inst.color[0], inst.color[1], inst.color[2], inst.color[3]) * v.color;
            o.emissive = Vec3(inst.emissive[0], inst.emissive[1], inst.emissive[2]);
            out.push_back(o);
        }
    }
}

}  // namespace ib
