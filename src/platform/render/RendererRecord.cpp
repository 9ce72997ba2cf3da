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
    // The identity stays in place for rigid meshes, given either as no palette or as an empty one.
    Mat4 skin(1);
    if (palette && !palette->empty()) {
        skin = Mat4(0);
        const size_t joints = std::min(palette->size(), MeshRenderer::kMaxJoints);
        // A joint number past the palette's end reads its last joint: with 20 joints, number 25
        // reads entry 19. The sum starts from zero because the four weighted matrices make up the
        // whole transform.
        for (size_t k = 0; k < 4; ++k)
            skin += v.weights[static_cast<int>(k)] * (*palette)[std::min<size_t>(v.joints[k], joints - 1)];
    }
    const Mat4 m = model * skin;
    position = Vec3(m * Vec4(v.position, 1));
    // The inverse transpose keeps normals perpendicular under uneven scale. Scaling x by 2 turns
    // the direction (1, 1, 0) into (0.5, 1, 0), about (0.45, 0.89, 0) once normalised.
    normal = glm::normalize(glm::transpose(glm::inverse(glm::mat3(m))) * v.normal);
}

// One instance of `mesh`, placed, onto `out`.
void Append(const Mesh& mesh, const GlInstance& inst, const std::vector<Mat4>* palette,
            FrameRecord::Geometry& out) {
    const Mat4 model = MatrixOf(inst);
    // Taken before any vertex is added, because the mesh's indices count from its own first
    // vertex. With 100 vertices already in the record, index 2 becomes 102.
    const auto base = static_cast<uint32_t>(out.vertices.size());
    const Vec4 color(inst.color[0], inst.color[1], inst.color[2], inst.color[3]);
    for (const Mesh::Vertex& v : mesh.vertices) {
        FrameRecord::Vertex o;
        Place(v, model, palette, o.position, o.normal);
        o.color = v.color;
        // The mesh's vertex colour and the instance's tint are kept apart, leaving their
        // combination to the replay.
        o.tint = color;
        o.emissive = Vec3(inst.emissive[0], inst.emissive[1], inst.emissive[2]);
        o.surface = Vec4(inst.surface[0], inst.surface[1], inst.surface[2], inst.surface[3]);
        out.vertices.push_back(o);
    }
    for (uint32_t index : mesh.indices) out.indices.push_back(base + index);
}

}  // namespace

// Reads back the values the program holds at the moment of the call, so it has to run while the
// uniforms of the pass to be recorded are still set. The list is emptied first.
void Renderer::Impl::RecordUniforms(GLuint program, std::vector<FrameRecord::Uniform>& out) {
    out.clear();
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[128] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
        std::string base(name);
        // GL reports an array of plain values once, as its first element with "[0]" in the name
        // and its length in size. The suffix is cut so that each element can be named below.
        if (const size_t bracket = base.find('['); bracket != std::string::npos) base.resize(bracket);
        int floats = 0;
        switch (type) {
            case GL_FLOAT:
                floats = 1;
                break;
            case GL_FLOAT_VEC2:
                floats = 2;
                break;
            case GL_FLOAT_VEC3:
                floats = 3;
                break;
            case GL_FLOAT_VEC4:
                floats = 4;
                break;
            case GL_FLOAT_MAT3:
                floats = 9;
                break;
            case GL_FLOAT_MAT4:
                floats = 16;
                break;
            default:
                break;  // integers and samplers
        }
        for (GLint k = 0; k < size; ++k) {
            FrameRecord::Uniform u;
            u.name = size > 1 ? base + "[" + std::to_string(k) + "]" : base;
            u.type = type;
            const GLint at = glGetUniformLocation(program, u.name.c_str());
            // A uniform without a location of its own, such as one inside a uniform block, cannot
            // be read this way and is left out.
            if (at < 0) continue;
            if (floats > 0) {
                u.values.resize(static_cast<size_t>(floats));
                glGetUniformfv(program, at, u.values.data());
            } else {
                // Types that set no float count are read as one integer; for a sampler that is its
                // texture unit.
                u.ints.resize(1);
                glGetUniformiv(program, at, u.ints.data());
            }
            out.push_back(std::move(u));
        }
    }
}

const Mesh& Renderer::Impl::RecordedMesh(int mesh, GlMesh::Detail detail) {
    // Three detail levels per mesh give each pair its own key: mesh 4 at detail 1 is 13.
    const int key = mesh * 3 + detail;
    if (auto it = recordMeshes.find(key); it != recordMeshes.end()) return it->second;
    Mesh levels[3];
    std::string error;
    // A failed load is only logged, and the result is cached all the same, so the warning comes
    // once for each mesh and level.
    if (!LoadMesh(meshNames.at(static_cast<size_t>(mesh)), levels[0], levels[1], levels[2], error))
        Log::Warn("frame record: " + error);
    Mesh& out = recordMeshes[key];
    // Level 0 is the last resort and is taken even when it is empty.
    int d = detail;  // the level the GPU mesh drew: this one, or the nearest finer one there is
    while (d > 0 && levels[d].indices.empty()) --d;
    out = levels[d];
    return out;
}

void Renderer::Impl::RecordList(const DrawList& list, FrameRecord::Geometry& out) {
    for (size_t g = list.first; g < list.first + list.count; ++g) {
        const Group& group = groups[g];
        const Mesh& mesh = RecordedMesh(group.mesh, group.detail);
        // Group positions count from the start of the instance buffer, while listInstances covers
        // just the stretch ending at instanceUsed. With 500 used and 120 listed, the list starts
        // at 380, so a group at 400 begins at entry 20. This holds only while that list is the
        // last one streamed.
        const size_t first = group.first - (instanceUsed - listInstances.size());
        for (size_t k = 0; k < group.count; ++k)
            Append(mesh, listInstances.at(first + k), listPalettes.at(first + k), out);
    }
}

void Renderer::Impl::RecordBlended(FrameRecord::Geometry& out) {
    // Follows blendedOrder so that the record keeps the order of the see-through parts. They are
    // taken at full detail and without a palette, placed by their instance matrix alone.
    for (const BlendedItem& item : blendedOrder)
        Append(RecordedMesh(blendedParts.at(item.index).mesh, GlMesh::kFull), blended.at(item.index), nullptr,
               out);
}

}  // namespace ib
