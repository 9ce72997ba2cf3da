/*
 * Converts a parsed glTF document into the engine's Model, checking each reference and size it
 * follows before use. Convert runs the steps in order: nodes, images and materials, meshes, skins,
 * a check of joints against skins, then animations. Numeric data passes through Locate, which
 * finds an accessor's bytes and checks their bounds, and then through ReadFloats or ReadIntegers,
 * which unpack them into flat arrays. Positions, normals, rotations, matrices and animation keys
 * are mirrored in x on the way. The first problem stops the conversion, with its message kept in
 * error_.
 */
#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/core/Assets.h"
#include "platform/render/GltfReaderImpl.h"
#include "platform/render/PartBuilderImpl.h"

namespace ib {
namespace {
// glTF faces +z with +x on its left; the engine has +x on the right. Mirroring x maps one onto the
// other; it flips handedness, so triangle winding flips with it.
Vec3 Mirror(const Vec3& v) {
    return {-v.x, v.y, v.z};
}
// A mirror in x keeps a rotation's angle about the x axis and reverses it about y and z, so y and
// z change sign. A quarter turn about y, (0, 0.707, 0, 0.707), becomes (0, -0.707, 0, 0.707).
// Quat's constructor takes w first, while glTF stores it last.
Quat MirrorRotation(double x, double y, double z, double w) {
    return glm::normalize(
        Quat(static_cast<float>(w), static_cast<float>(x), -static_cast<float>(y), -static_cast<float>(z)));
}
// Matrices are indexed column first, so the x of a translation, m[3][0], changes sign, while
// m[0][0] would flip twice and stays as it is.
Mat4 Mirror(Mat4 m) {
    // S × m × S with S = diag(-1, 1, 1, 1): every entry with exactly one x row or column flips.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if ((c == 0) != (r == 0)) m[c][r] = -m[c][r];
    return m;
}

// The largest byte stride glTF allows, rounded up.
constexpr size_t kMaxStride = 256;

// How many numbers one element holds. Zero marks an unknown type, which Locate turns into an
// error.
int ComponentCount(int type) {
    switch (type) {
        case TINYGLTF_TYPE_SCALAR:
            return 1;
        case TINYGLTF_TYPE_VEC2:
            return 2;
        case TINYGLTF_TYPE_VEC3:
            return 3;
        case TINYGLTF_TYPE_VEC4:
            return 4;
        case TINYGLTF_TYPE_MAT2:
            return 4;
        case TINYGLTF_TYPE_MAT3:
            return 9;
        case TINYGLTF_TYPE_MAT4:
            return 16;
        default:
            return 0;
    }
}

// Bytes per component, or zero for a type this reader does not take. Locate refuses zero, so later
// code can step by this size.
size_t ComponentSize(int componentType) {
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return 1;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return 2;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
            return 4;
        default:
            return 0;
    }
}

template <typename T>
T Load(const uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);  // buffers need not be aligned
    return v;
}

// One component as a float, integers normalised as glTF defines when the accessor says so.
float ComponentFloat(const uint8_t* p, int componentType, bool normalized) {
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
            return Load<float>(p);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return normalized ? p[0] / 255.0f : p[0];
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
            const float v = Load<int8_t>(p);
            // The signed range has one more value below zero than above: -128 / 127 is about
            // -1.008, so it is clamped to -1. The 16-bit case below does the same for -32768.
            return normalized ? std::max(v / 127.0f, -1.0f) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            const float v = Load<uint16_t>(p);
            return normalized ? v / 65535.0f : v;
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            const float v = Load<int16_t>(p);
            return normalized ? std::max(v / 32767.0f, -1.0f) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
            // The normalized flag has no effect on this type. Above 2^24 a float can no longer
            // hold every integer exactly.
            return static_cast<float>(Load<uint32_t>(p));
        default:
            return 0;
    }
}

std::string Quoted(const std::string& name) {
    return name.empty() ? std::string() : " \"" + name + "\"";
}

// An absent reference is -1 in the parsed document and counts as out of range here, so callers
// that allow absence test for a negative index first.
template <typename T>
bool InRange(int index, const std::vector<T>& v) {
    return index >= 0 && static_cast<size_t>(index) < v.size();
}
}  // namespace

// Keeps the message and returns false, so a check can report and leave in one statement: `return
// Fail(...)`.
bool GltfReader::Fail(std::string what) {
    error_ = std::move(what);
    return false;
}

// Describes where an accessor's elements lie, without copying them. On success `out.data` points
// into the document's buffer, so it is valid only while that buffer is unchanged, or it is null
// when the accessor names no buffer view. `what` names the data in error messages. The callers
// still have to check that the element shape is the one they need.
bool GltfReader::Locate(int index, const std::string& what, Elements& out) {
    if (!InRange(index, doc_.accessors))
        return Fail(what + ": accessor " + std::to_string(index) + " does not exist");
    const tinygltf::Accessor& a = doc_.accessors[index];
    const std::string name = what + " (accessor " + std::to_string(index) + ")";
    out = {};
    out.components = ComponentCount(a.type);
    out.componentType = a.componentType;
    out.normalized = a.normalized;
    out.count = a.count;
    const size_t componentSize = ComponentSize(a.componentType);
    if (out.components == 0 || componentSize == 0) return Fail(name + ": unknown element or component type");
    if (a.sparse.isSparse) return Fail(name + ": sparse accessors are not supported");
    const size_t elementSize = componentSize * static_cast<size_t>(out.components);
    if (a.bufferView < 0) return true;  // no data: every element is zero
    if (!InRange(a.bufferView, doc_.bufferViews))
        return Fail(name + ": buffer view " + std::to_string(a.bufferView) + " does not exist");
    const tinygltf::BufferView& view = doc_.bufferViews[a.bufferView];
    if (!InRange(view.buffer, doc_.buffers))
        return Fail(name + ": buffer " + std::to_string(view.buffer) + " does not exist");
    const std::vector<unsigned char>& buffer = doc_.buffers[view.buffer].data;
    // Sizes come from the file: every comparison is arranged so no sum or product can wrap around.
    if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset)
        return Fail(name + ": its buffer view reaches past the end of buffer " + std::to_string(view.buffer) +
                    " (" + std::to_string(buffer.size()) + " bytes)");
    // A stride of zero in the file means tightly packed elements: three floats then lie 12 bytes
    // apart.
    out.stride = view.byteStride > 0 ? static_cast<size_t>(view.byteStride) : elementSize;
    // A stride below the element size would make elements overlap, and the upper limit is what the
    // overflow reasoning below relies on.
    if (out.stride < elementSize || out.stride > kMaxStride)
        return Fail(name + ": its byte stride does not fit its elements");
    // count - 1 <= byteLength (each element takes a byte at least) and stride <= 256 keep this in range.
    if (out.count > 0 && (out.count - 1 > view.byteLength || a.byteOffset > view.byteLength ||
                          out.stride * (out.count - 1) + elementSize > view.byteLength - a.byteOffset))
        return Fail(name + ": " + std::to_string(out.count) + " elements reach past the end of buffer view " +
                    std::to_string(a.bufferView) + " (" + std::to_string(view.byteLength) + " bytes)");
    // The last element needs no padding after it: 3 elements of 12 bytes at stride 16 take 16 × 2
    // + 12 = 44 bytes, not 48.
    out.data = buffer.data() + view.byteOffset + a.byteOffset;
    return true;
}

// Unpacks an accessor into one flat array, with component c of element i at i × components + c. It
// accepts a range of component counts and reports the one found in `components`, because a vertex
// colour may have three or four.
bool GltfReader::ReadFloats(int accessor, const std::string& what, int minComponents, int maxComponents,
                            std::vector<float>& out, int& components) {
    Elements e;
    if (!Locate(accessor, what, e)) return false;
    if (e.components < minComponents || e.components > maxComponents)
        return Fail(what + " (accessor " + std::to_string(accessor) + "): has " +
                    std::to_string(e.components) + " components, expected " + std::to_string(minComponents) +
                    (maxComponents != minComponents ? " to " + std::to_string(maxComponents) : ""));
    components = e.components;
    // Filling with zeros first gives an accessor without data its defined value, so the early
    // return below is a success.
    out.assign(e.count * static_cast<size_t>(e.components), 0.0f);
    if (!e.data) return true;
    const size_t size = ComponentSize(e.componentType);
    for (size_t i = 0; i < e.count; ++i)
        for (int c = 0; c < e.components; ++c)
            out[i * e.components + c] = ComponentFloat(e.data + i * e.stride + static_cast<size_t>(c) * size,
                                                       e.componentType, e.normalized);
    return true;
}

// For data with one permitted shape: the minimum and maximum are the same, so the count found
// needs no reporting.
bool GltfReader::ReadFloats(int accessor, const std::string& what, int components, std::vector<float>& out) {
    int got = 0;
    return ReadFloats(accessor, what, components, components, out, got);
}

// Like ReadFloats, but for joint numbers and indices, which must stay exact. The 8, 16 and 32-bit
// unsigned types are widened to 32 bits; signed and float data is refused.
bool GltfReader::ReadIntegers(int accessor, const std::string& what, int components,
                              std::vector<uint32_t>& out) {
    Elements e;
    if (!Locate(accessor, what, e)) return false;
    const std::string name = what + " (accessor " + std::to_string(accessor) + ")";
    if (e.components != components) return Fail(name + ": has the wrong element type");
    const size_t size = ComponentSize(e.componentType);
    if (e.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
        e.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
        e.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
        return Fail(name + ": expected unsigned integers");
    out.assign(e.count * static_cast<size_t>(components), 0);
    if (!e.data) return true;
    for (size_t i = 0; i < e.count; ++i)
        for (int c = 0; c < components; ++c) {
            const uint8_t* p = e.data + i * e.stride + static_cast<size_t>(c) * size;
            // The type check above leaves only sizes 1, 2 and 4, so the size alone tells which
            // type to load.
            out[i * components + c] = size == 1 ? p[0] : size == 2 ? Load<uint16_t>(p) : Load<uint32_t>(p);
        }
    return true;
}

// Builds the node tree in passes. The first fills each node at its index in the file, so node
// numbers used by skins, scenes and animations hold for the model too. The second links parents
// and children, which has to wait because a child may come before or after its parent. Then cycles
// are ruled out, the skeleton is made and the roots are chosen.
bool GltfReader::ReadNodes(Model& out) {
    const size_t count = doc_.nodes.size();
    out.nodes.assign(count, {});
    for (size_t i = 0; i < count; ++i) {
        const tinygltf::Node& n = doc_.nodes[i];
        Model::Node& node = out.nodes[i];
        const std::string what = "node " + std::to_string(i) + Quoted(n.name);
        node.name = n.name.empty() ? "Node" + std::to_string(i) : n.name;
        if (n.mesh >= 0 && !InRange(n.mesh, doc_.meshes))
            return Fail(what + ": mesh " + std::to_string(n.mesh) + " does not exist");
        if (n.skin >= 0 && !InRange(n.skin, doc_.skins))
            return Fail(what + ": skin " + std::to_string(n.skin) + " does not exist");
        // Any negative reference becomes plain -1, the model's mark for none.
        node.mesh = n.mesh >= 0 ? n.mesh : -1;
        node.skin = n.skin >= 0 ? n.skin : -1;
        // A matrix takes precedence: when there is one, the node's separate translation, rotation
        // and scale are not read.
        if (!n.matrix.empty()) {
            if (n.matrix.size() != 16) return Fail(what + ": a matrix needs 16 numbers");
            Mat4 m;
            // The file lists a matrix column by column, as Mat4 stores it: number 12 lands in
            // m[3][0], the x of the translation.
            for (int k = 0; k < 16; ++k) m[k / 4][k % 4] = static_cast<float>(n.matrix[k]);
            // Mirroring the whole matrix before it is split means the parts below come out in
            // engine space and must not be mirrored again.
            m = Mirror(m);
            // A node matrix is a rest pose; animation keys need it as translation, rotation, scale.
            node.rest.translation = Vec3(m[3]);
            // The scale along each axis is the length of its column: (0, 2, 0) gives scale 2 and
            // direction (0, 1, 0). A zero length is refused because the columns are divided by it
            // next.
            node.rest.scale = {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))};
            if (node.rest.scale.x <= 0 || node.rest.scale.y <= 0 || node.rest.scale.z <= 0)
                return Fail(what + ": its matrix has a zero scale");
            const Vec3 x = Vec3(m[0]) / node.rest.scale.x, y = Vec3(m[1]) / node.rest.scale.y,
                       z = Vec3(m[2]) / node.rest.scale.z;
            node.rest.rotation = glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
        } else {
            if (!n.translation.empty() && n.translation.size() != 3)
                return Fail(what + ": translation needs 3 numbers");
            if (!n.rotation.empty() && n.rotation.size() != 4)
                return Fail(what + ": rotation needs 4 numbers");
            if (!n.scale.empty() && n.scale.size() != 3) return Fail(what + ": scale needs 3 numbers");
            if (!n.translation.empty())
                node.rest.translation = Mirror(Vec3(n.translation[0], n.translation[1], n.translation[2]));
            if (!n.rotation.empty())
                node.rest.rotation =
                    MirrorRotation(n.rotation[0], n.rotation[1], n.rotation[2], n.rotation[3]);
            // Scale keeps its signs, since mirroring a diagonal matrix on both sides gives the
            // same matrix. Fields missing from the file leave the default rest pose.
            if (!n.scale.empty()) node.rest.scale = Vec3(n.scale[0], n.scale[1], n.scale[2]);
        }
    }
    for (size_t i = 0; i < count; ++i)
        for (int c : doc_.nodes[i].children) {
            const std::string what = "node " + std::to_string(i) + Quoted(doc_.nodes[i].name);
            if (!InRange(c, out.nodes))
                return Fail(what + ": child " + std::to_string(c) + " does not exist");
            // A parent that is already set means a second claim on the child. This also catches a
            // child listed twice by the same node.
            if (out.nodes[c].parent >= 0)
                return Fail("node " + std::to_string(c) + Quoted(doc_.nodes[c].name) + " has two parents");
            out.nodes[c].parent = static_cast<int>(i);
            out.nodes[i].children.push_back(c);
        }
    // With one parent each, a node that no root reaches is on a cycle (its own ancestor).
    for (size_t i = 0; i < count; ++i) {
        // A node in a tree of `count` nodes has fewer than `count` ancestors, so a longer walk
        // must be going round. With nodes 0 and 1 as each other's parent, the third step exceeds 2
        // and fails.
        int steps = 0;
        for (int p = out.nodes[i].parent; p >= 0; p = out.nodes[p].parent)
            if (++steps > static_cast<int>(count))
                return Fail("node " + std::to_string(i) + Quoted(doc_.nodes[i].name) +
                            " is its own ancestor");
    }
    // The skeleton is built from parents that are by now known to be in range and free of cycles.
    std::vector<int> parents(count);
    for (size_t i = 0; i < count; ++i) parents[i] = out.nodes[i].parent;
    out.skeleton = Skeleton(parents);

    out.roots.clear();
    // The file's default scene is used, or else its first one. With no scene at all, the nodes
    // without a parent become the roots. Nodes outside the chosen scene stay in the model but are
    // not reached from its roots.
    const int scene = doc_.defaultScene >= 0 ? doc_.defaultScene : (doc_.scenes.empty() ? -1 : 0);
    if (scene >= 0) {
        if (!InRange(scene, doc_.scenes)) return Fail("scene " + std::to_string(scene) + " does not exist");
        for (int n : doc_.scenes[scene].nodes) {
            if (!InRange(n, out.nodes))
                return Fail("scene " + std::to_string(scene) + ": node " + std::to_string(n) +
                            " does not exist");
            if (out.nodes[n].parent >= 0)
                return Fail("scene " + std::to_string(scene) + ": node " + std::to_string(n) +
                            " is not a root");
            out.roots.push_back(n);
        }
    } else {
        for (size_t i = 0; i < count; ++i)
            if (out.nodes[i].parent < 0) out.roots.push_back(static_cast<int>(i));
    }
    return true;
}

// Images come before materials because a material's texture is chosen by whether its image has
// decoded pixels.
bool GltfReader::ReadImagesAndMaterials(Model& out) {
    out.images.clear();
    for (const tinygltf::Image& img : doc_.images) {
        Model::Image image;
        image.name = img.name;
        // Negative sizes count as zero, and widening before the product keeps it from overflowing
        // an int. A 2 × 2 image must hold 16 bytes.
        const size_t size =
            static_cast<size_t>(std::max(img.width, 0)) * static_cast<size_t>(std::max(img.height, 0)) * 4;
        // Decoded images arrive as 8-bit RGBA; anything else (or an image left as a file) stays empty.
        if (img.component == 4 && img.bits == 8 && img.image.size() == size) {
            image.width = img.width;
            image.height = img.height;
            image.rgba.assign(img.image.begin(), img.image.end());
        }
        // Images without usable pixels are added too, so that an image's index here equals its
        // index in the document.
        out.images.push_back(std::move(image));
    }
    out.materials.clear();
    for (size_t i = 0; i < doc_.materials.size(); ++i) {
        const tinygltf::Material& m = doc_.materials[i];
        const std::string what = "material " + std::to_string(i) + Quoted(m.name);
        Model::Surface s;
        const auto& pbr = m.pbrMetallicRoughness;
        // The lengths are checked first because the components are read by fixed index below.
        if (pbr.baseColorFactor.size() != 4) return Fail(what + ": base colour needs 4 numbers");
        if (m.emissiveFactor.size() != 3) return Fail(what + ": emissive colour needs 3 numbers");
        const auto& c = pbr.baseColorFactor;
        s.material.color = {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]),
                            static_cast<float>(c[3])};
        const auto& e = m.emissiveFactor;
        s.material.emissive = {static_cast<float>(e[0]), static_cast<float>(e[1]), static_cast<float>(e[2]),
                               1};
        s.metallic = static_cast<float>(pbr.metallicFactor);
        s.roughness = static_cast<float>(pbr.roughnessFactor);
        // A texture is followed to its image, and there are three outcomes. Decoded pixels are
        // referred to by image index. Without pixels, a file name that passes Assets::IsSafeName
        // becomes the material's texture. Otherwise the material simply has no texture, which is
        // not an error, while a texture or image index that does not exist is.
        if (const int t = pbr.baseColorTexture.index; t >= 0) {
            if (!InRange(t, doc_.textures))
                return Fail(what + ": texture " + std::to_string(t) + " does not exist");
            const int source = doc_.textures[t].source;
            if (!InRange(source, doc_.images))
                return Fail(what + ": the image of texture " + std::to_string(t) + " does not exist");
            const std::string& uri = doc_.images[source].uri;
            if (!out.images[source].rgba.empty())
                s.image = source;
            else if (!uri.empty() && Assets::IsSafeName(uri))
                s.material.texture = uri;
        }
        out.materials.push_back(s);
    }
    return true;
}

// Reads one primitive into a PartBuilder, which then fills `part`. Positions are required and set
// the vertex count that the other attributes must match. Normals, texture coordinates, colours and
// joint influences are optional. Indices come last, since they are checked against that vertex
// count.
bool GltfReader::ReadPart(const tinygltf::Primitive& p, const std::string& what, Model::Part& part) {
    if (p.mode != TINYGLTF_MODE_TRIANGLES) return Fail(what + ": only triangles are supported");
    if (p.material >= 0 && !InRange(p.material, doc_.materials))
        return Fail(what + ": material " + std::to_string(p.material) + " does not exist");
    part.material = p.material >= 0 ? p.material : -1;
    // Gives the attribute's accessor index, or -1 when the primitive does not have it.
    auto attribute = [&](const char* key) {
        auto it = p.attributes.find(key);
        return it == p.attributes.end() ? -1 : it->second;
    };
    const int positionAccessor = attribute("POSITION");
    if (positionAccessor < 0) return Fail(what + ": has no POSITION");
    std::vector<float> positions, normals, uvs, colors, weights;
    std::vector<uint32_t> joints, indices;
    if (!ReadFloats(positionAccessor, what + " POSITION", 3, positions)) return false;
    const size_t count = positions.size() / 3;
    PartBuilder b;
    b.vertices.resize(count);
    for (size_t i = 0; i < count; ++i)
        b.vertices[i].position = Mirror(Vec3(positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]));
    // Returns true or Fail's false, so it can be chained after a read. Without it, a shorter
    // attribute array would be read past its end in the loops over `count`.
    auto sameCount = [&](const char* key, size_t n) {
        return n == count || Fail(what + " " + key + ": " + std::to_string(n) + " elements for " +
                                  std::to_string(count) + " vertices");
    };
    if (const int a = attribute("NORMAL"); a >= 0) {
        if (!ReadFloats(a, what + " NORMAL", 3, normals) || !sameCount("NORMAL", normals.size() / 3))
            return false;
        for (size_t i = 0; i < count; ++i) {
            const Vec3 n = Mirror(Vec3(normals[3 * i], normals[3 * i + 1], normals[3 * i + 2]));
            // A zero normal has no direction and normalising it would divide by zero, so it
            // becomes straight up.
            b.vertices[i].normal = glm::dot(n, n) > 0 ? glm::normalize(n) : Vec3(0, 1, 0);
        }
        b.hasNormals = true;
    }
    if (const int a = attribute("TEXCOORD_0"); a >= 0) {
        if (!ReadFloats(a, what + " TEXCOORD_0", 2, uvs) || !sameCount("TEXCOORD_0", uvs.size() / 2))
            return false;
        // glTF counts v from the image's top, the engine (as GL) from its bottom.
        for (size_t i = 0; i < count; ++i) b.vertices[i].uv = {uvs[2 * i], 1 - uvs[2 * i + 1]};
    }
    if (const int a = attribute("COLOR_0"); a >= 0) {
        int n = 0;
        // ReadFloats sets `n` to 3 or 4 when it succeeds, and when it fails the `||` stops before
        // the division, while `n` may still be 0. Colours with three components get an alpha of 1
        // below.
        if (!ReadFloats(a, what + " COLOR_0", 3, 4, colors, n) || !sameCount("COLOR_0", colors.size() / n))
            return false;
        for (size_t i = 0; i < count; ++i)
            b.vertices[i].color = {colors[n * i], colors[n * i + 1], colors[n * i + 2],
                                   n == 4 ? colors[n * i + 3] : 1};
    }
    // Joint numbers mean nothing without weights and the other way round, so one without the other
    // is an error.
    const int jointAccessor = attribute("JOINTS_0"), weightAccessor = attribute("WEIGHTS_0");
    if ((jointAccessor >= 0) != (weightAccessor >= 0))
        return Fail(what + ": JOINTS_0 and WEIGHTS_0 come together");
    if (jointAccessor >= 0) {
        if (!ReadIntegers(jointAccessor, what + " JOINTS_0", 4, joints) ||
            !sameCount("JOINTS_0", joints.size() / 4) ||
            !ReadFloats(weightAccessor, what + " WEIGHTS_0", 4, weights) ||
            !sameCount("WEIGHTS_0", weights.size() / 4))
            return false;
        for (size_t i = 0; i < count; ++i) {
            Vec4 w(weights[4 * i], weights[4 * i + 1], weights[4 * i + 2], weights[4 * i + 3]);
            // Negative weights are raised to zero and the rest scaled to a sum of 1: (2, 1, 1, 0)
            // becomes (0.5, 0.25, 0.25, 0). When nothing is left, the first joint takes the full
            // weight, which avoids a division by zero.
            w = glm::max(w, Vec4(0));
            const float sum = w.x + w.y + w.z + w.w;
            w = sum > 0 ? w / sum : Vec4(1, 0, 0, 0);
            auto& v = b.vertices[i];
            v.weights = w;
            for (int k = 0; k < 4; ++k) {
                // A joint nobody weights is harmless wherever it points: make it 0 so it stays in range.
                const uint32_t j = w[k] > 0 ? joints[4 * i + k] : 0;
                // Vertices store joints in 16 bits, so a larger number would wrap round to another
                // joint. Only a 32-bit accessor can get this far. Whether the joint exists in the
                // skin is checked later, by CheckJoints.
                if (j > std::numeric_limits<uint16_t>::max())
                    return Fail(what + " JOINTS_0: joint " + std::to_string(j) + " is out of range");
                v.joints[k] = static_cast<uint16_t>(j);
            }
        }
        b.hasInfluences = true;
    }
    if (p.indices >= 0) {
        if (!ReadIntegers(p.indices, what + " indices", 1, indices)) return false;
    } else {
        // Without indices the vertices form triangles in the order they are stored: 0, 1, 2, then
        // 3, 4, 5.
        indices.resize(count);
        for (size_t i = 0; i < count; ++i) indices[i] = static_cast<uint32_t>(i);
    }
    // Checked for listed and generated indices alike, so a primitive without indices needs a
    // vertex count divisible by 3.
    if (indices.size() % 3) return Fail(what + ": the index count is not a multiple of 3");
    for (uint32_t i : indices)
        if (i >= count)
            return Fail(what + ": index " + std::to_string(i) + " is out of range of its " +
                        std::to_string(count) + " vertices");
    // The mirror flips winding: swap two corners of each triangle to keep faces facing out.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
    b.indices = std::move(indices);
    b.Build(part);
    return true;
}

// Puts the primitives of all meshes into one list, out.parts, and gives each mesh a group of
// indices into it. If mesh 0 has two primitives, it owns parts 0 and 1 and mesh 1 starts at part
// 2. A mesh without primitives still gets a group, so the mesh numbers held by nodes stay right.
bool GltfReader::ReadMeshes(Model& out) {
    out.parts.clear();
    out.meshes.clear();
    for (size_t m = 0; m < doc_.meshes.size(); ++m) {
        const tinygltf::Mesh& mesh = doc_.meshes[m];
        Model::MeshGroup group;
        group.name = mesh.name;
        for (size_t k = 0; k < mesh.primitives.size(); ++k) {
            Model::Part part;
            const std::string what =
                "mesh " + std::to_string(m) + Quoted(mesh.name) + " primitive " + std::to_string(k);
            if (!ReadPart(mesh.primitives[k], what, part)) return false;
            // The index is taken before the part is added, when the list's size is the place the
            // part will get.
            group.parts.push_back(static_cast<int>(out.parts.size()));
            out.parts.push_back(std::move(part));
        }
        out.meshes.push_back(std::move(group));
    }
    return true;
}

// Needs the nodes to have been read, since joints are checked against them. At least one joint is
// required, which also makes joint 0, given to unweighted influences by ReadPart, valid in every
// skin.
bool GltfReader::ReadSkins(Model& out) {
    out.skins.clear();
    for (size_t s = 0; s < doc_.skins.size(); ++s) {
        const tinygltf::Skin& skin = doc_.skins[s];
        const std::string what = "skin " + std::to_string(s) + Quoted(skin.name);
        Skin result;
        result.name = skin.name;
        if (skin.joints.empty()) return Fail(what + ": has no joints");
        for (int j : skin.joints) {
            if (!InRange(j, out.nodes))
                return Fail(what + ": joint node " + std::to_string(j) + " does not exist");
            // Order matters here: a vertex's joint number is a position in this list, not a node
            // number, and inverseBind runs parallel to it.
            result.joints.push_back(j);
        }
        // Without matrices in the file, each joint keeps the identity.
        result.inverseBind.assign(result.joints.size(), Mat4(1));
        if (skin.inverseBindMatrices >= 0) {
            std::vector<float> m;
            if (!ReadFloats(skin.inverseBindMatrices, what + " inverse bind matrices", 16, m)) return false;
            // Too few matrices is an error, but extra ones are allowed and ignored.
            if (m.size() / 16 < result.joints.size())
                return Fail(what + ": " + std::to_string(m.size() / 16) + " inverse bind matrices for " +
                            std::to_string(result.joints.size()) + " joints");
            for (size_t j = 0; j < result.joints.size(); ++j) {
                Mat4 ib;
                for (int k = 0; k < 16; ++k) ib[k / 4][k % 4] = m[16 * j + k];
                // Vertices and nodes are mirrored, so the matrices that take vertices into joint
                // space must be mirrored too, or skinned parts would be distorted.
                result.inverseBind[j] = Mirror(ib);
            }
        }
        out.skins.push_back(std::move(result));
    }
    return true;
}

// Checks joint numbers against the skin's size. It cannot be done while reading a mesh, because
// only a node pairs a mesh with a skin, and nodes may pair one mesh with different skins. Nodes
// lacking either are skipped, as are parts that are not skinned. With 3 joints, numbers 0 to 2
// pass and 3 fails.
bool GltfReader::CheckJoints(const Model& out) {
    for (size_t n = 0; n < out.nodes.size(); ++n) {
        const Model::Node& node = out.nodes[n];
        if (node.mesh < 0 || node.skin < 0) continue;
        const Skin& skin = out.skins[node.skin];
        for (int p : out.meshes[node.mesh].parts)
            if (out.parts[p].skinned)
                for (const Mesh::Vertex& v : out.parts[p].mesh.vertices)
                    for (uint16_t j : v.joints)
                        if (j >= skin.joints.size())
                            return Fail("mesh " + std::to_string(node.mesh) +
                                        Quoted(out.meshes[node.mesh].name) + ": joint " + std::to_string(j) +
                                        " is out of range of skin " + std::to_string(node.skin) +
                                        Quoted(skin.name) + " (" + std::to_string(skin.joints.size()) +
                                        " joints)");
    }
    return true;
}

// Turns each animation into a clip with one channel per animated node property. Targets other than
// translation, rotation and scale are skipped before their node and sampler are looked at, so they
// can neither fail the load nor lengthen the clip.
bool GltfReader::ReadAnimations(Model& out) {
    out.clips.clear();
    for (size_t a = 0; a < doc_.animations.size(); ++a) {
        const tinygltf::Animation& anim = doc_.animations[a];
        const std::string what = "animation " + std::to_string(a) + Quoted(anim.name);
        AnimationClip clip;
        clip.name = anim.name.empty() ? "Clip" + std::to_string(a) : anim.name;
        for (size_t c = 0; c < anim.channels.size(); ++c) {
            const tinygltf::AnimationChannel& ch = anim.channels[c];
            const std::string where = what + " channel " + std::to_string(c);
            AnimationClip::Channel channel;
            if (ch.target_path == "translation")
                channel.path = AnimationClip::Path::Translation;
            else if (ch.target_path == "rotation")
                channel.path = AnimationClip::Path::Rotation;
            else if (ch.target_path == "scale")
                channel.path = AnimationClip::Path::Scale;
            else
                continue;  // morph weights: not used by the engine
            if (!InRange(ch.target_node, out.nodes))
                return Fail(where + ": node " + std::to_string(ch.target_node) + " does not exist");
            if (!InRange(ch.sampler, anim.samplers))
                return Fail(where + ": sampler " + std::to_string(ch.sampler) + " does not exist");
            channel.node = ch.target_node;
            const tinygltf::AnimationSampler& sampler = anim.samplers[ch.sampler];
            if (sampler.interpolation == "STEP")
                channel.interpolation = AnimationClip::Interpolation::Step;
            else if (sampler.interpolation == "CUBICSPLINE")
                channel.interpolation = AnimationClip::Interpolation::CubicSpline;
            else if (sampler.interpolation.empty() || sampler.interpolation == "LINEAR")
                channel.interpolation = AnimationClip::Interpolation::Linear;
            else
                return Fail(where + ": unknown interpolation \"" + sampler.interpolation + "\"");
            if (!ReadFloats(sampler.input, where + " times", 1, channel.times)) return false;
            if (channel.times.empty()) return Fail(where + ": has no keys");
            // Equal neighbouring times are accepted; only a step back is refused. The order also
            // makes the last key the latest, which the clip's duration relies on.
            for (size_t k = 0; k < channel.times.size(); ++k)
                if (!std::isfinite(channel.times[k]) || channel.times[k] < 0 ||
                    (k > 0 && channel.times[k] < channel.times[k - 1]))
                    return Fail(where + ": key times must be finite, not negative and never decrease");
            const int n = channel.path == AnimationClip::Path::Rotation ? 4 : 3;
            std::vector<float> v;
            if (!ReadFloats(sampler.output, where + " values", n, v)) return false;
            // A cubic spline stores three entries per key: the incoming tangent, the value and the
            // outgoing tangent. Five rotation keys therefore need 15 entries of 4 floats, while
            // the other modes need 5.
            const size_t perKey = channel.interpolation == AnimationClip::Interpolation::CubicSpline ? 3 : 1;
            if (v.size() / n != channel.times.size() * perKey)
                return Fail(where + ": " + std::to_string(v.size() / n) + " values for " +
                            std::to_string(channel.times.size()) + " keys");
            // Applies the same mirroring as the rest pose, so that keys and nodes agree. It covers
            // spline tangents as well, which is why rotations are not normalised here: a tangent
            // is not a unit quaternion. Rotations are stored as x, y, z, w, and the other paths
            // leave the fourth number 0.
            for (size_t k = 0; k < v.size() / n; ++k) {
                const float* x = &v[k * n];
                if (channel.path == AnimationClip::Path::Rotation)
                    channel.values.emplace_back(x[0], -x[1], -x[2], x[3]);
                else if (channel.path == AnimationClip::Path::Translation)
                    channel.values.emplace_back(-x[0], x[1], x[2], 0);
                else
                    channel.values.emplace_back(x[0], x[1], x[2], 0);
            }
            // The clip lasts until the latest last key among its channels, so a channel with fewer
            // keys does not cut it short.
            clip.duration = std::max(clip.duration, channel.times.back());
            clip.channels.push_back(std::move(channel));
        }
        out.clips.push_back(std::move(clip));
    }
    return true;
}

// The order matters: skins and animations check node numbers against out.nodes, and CheckJoints
// needs nodes, meshes and skins together. The chain stops at the first step that fails, which
// leaves `out` partly filled, so it should be used only after a true result.
bool GltfReader::Convert(Model& out) {
    return ReadNodes(out) && ReadImagesAndMaterials(out) && ReadMeshes(out) && ReadSkins(out) &&
           CheckJoints(out) && ReadAnimations(out);
}

}  // namespace ib
