/*
 * Stores a baked mesh in a binary file and reads it back only if it matches the key of the current
 * geometry and settings. The key is a hash over the bake version, the settings, the rounded
 * vertices and the indices. Writing builds the whole file in memory, header first and mesh bytes
 * after it, and reading takes the same fields in the same order, so the two must change together.
 * Header fields are put together byte by byte, while the mesh bytes go through Detour's swap
 * functions on big-endian machines.
 */
#include "platform/nav/NavMeshFile.h"

#include <DetourNavMeshBuilder.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/nav/NavMesh.h"

namespace ib {
namespace {

constexpr char kMagic[4] = {'I', 'B', 'N', 'V'};
constexpr uint32_t kVersion = 1;
// Bumped whenever NavMeshBuilder bakes differently from the same input, so older files read stale.
constexpr uint32_t kBakeVersion = 1;
// magic, version, key, six settings, two bounds, polygon count, byte count.
constexpr size_t kHeaderSize = 4 + 4 + 8 + 6 * 4 + 6 * 4 + 4 + 4;
constexpr bool kLittleEndian = std::endian::native == std::endian::little;

// 64-bit FNV-1a: XOR in a byte, then multiply. The result depends on the order of the Add calls,
// and it is a change detector, not a cryptographic hash.
class Fnv {
public:
    void Add(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h_ = (h_ ^ b[i]) * 0x100000001b3ull;
    }
    // Hashes the value's bytes as they lie in memory, so T must be a plain type without padding.
    // Its width counts too, hence the casts to fixed-width types in Key.
    template <class T>
    void Add(T v) {
        Add(&v, sizeof v);
    }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 0xcbf29ce484222325ull;
};

// Little-endian fields, the same bytes on every machine.
class Writer {
public:
    std::vector<unsigned char> bytes;
    // Lowest byte first: 0x01020304 is stored as 04 03 02 01.
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
    }
    void U64(uint64_t v) {
        U32(static_cast<uint32_t>(v));
        U32(static_cast<uint32_t>(v >> 32));
    }
    void F32(float v) { U32(std::bit_cast<uint32_t>(v)); }
};

// Does no bounds checks; the caller must make sure the whole header is there before reading
// fields.
class Reader {
public:
    explicit Reader(const unsigned char* p) : p_(p) {}
    uint32_t U32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(p_[i]) << (8 * i);
        p_ += 4;
        return v;
    }
    uint64_t U64() {
        // The low half is read in its own statement because the operands of | have no fixed
        // evaluation order.
        const uint64_t lo = U32();
        return lo | (static_cast<uint64_t>(U32()) << 32);
    }
    float F32() { return std::bit_cast<float>(U32()); }

private:
    const unsigned char* p_;
};

// This order is both the file layout and the hashing order, shared by Key, Read and Write. A new
// field also changes the loops of 6 and kHeaderSize. `i` must be 0 to 5.
float* SettingsFields(NavBakeSettings& s, int i) {
    float* fields[6] = {&s.agentRadius, &s.agentHeight, &s.maxClimb, &s.maxSlope, &s.cellSize, &s.cellHeight};
    return fields[i];
}

}  // namespace

uint64_t NavMeshFile::Key(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                          const NavBakeSettings& settings) {
    Fnv h;
    h.Add(kBakeVersion);
    NavBakeSettings s = settings;
    // Settings are hashed bit for bit, without the rounding that positions get, so the smallest
    // change makes a stored file stale.
    for (int i = 0; i < 6; ++i) h.Add(*SettingsFields(s, i));
    // The counts go in ahead of the lists, so values cannot move from one list to the other and
    // hash alike.
    h.Add(static_cast<uint64_t>(vertices.size()));
    // At 1024 steps per unit, 1.0 and 1.0001 both become 1024, while 1.001 becomes 1025. The same
    // triangles in another order give another key.
    for (const Vec3& v : vertices)
        for (int k = 0; k < 3; ++k)
            h.Add(static_cast<int64_t>(std::llround(static_cast<double>(v[k]) * 1024.0)));
    h.Add(static_cast<uint64_t>(indices.size()));
    for (int i : indices) h.Add(static_cast<int32_t>(i));
    return h.value();
}

// Checks go from cheap to deep: length, magic, version, key, byte count, then the mesh itself.
// `out` is assigned only after the last one, so a failed read leaves the caller's data as it was.
NavMeshFile::ReadResult NavMeshFile::Read(const std::filesystem::path& file, uint64_t key, NavMeshData& out,
                                          std::string& why) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "no stored nav data (" + file.string() + ")";
        return ReadResult::Missing;
    }
    const std::vector<unsigned char> raw((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    auto corrupt = [&](const std::string& what) {
        why = "the stored nav data " + file.string() + " is unreadable (" + what + ")";
        return ReadResult::Corrupt;
    };
    if (raw.size() < kHeaderSize) return corrupt("too short");
    if (std::memcmp(raw.data(), kMagic, sizeof kMagic) != 0) return corrupt("not a nav data file");
    Reader r(raw.data() + sizeof kMagic);
    // Comes before any other field because the rest of the layout depends on the version.
    if (const uint32_t version = r.U32(); version != kVersion)
        return corrupt("format version " + std::to_string(version) + ", expected " +
                       std::to_string(kVersion));
    // Tested before the body, so an outdated file reports Stale even if its mesh bytes are damaged
    // as well.
    if (r.U64() != key) {
        why =
            "the stored nav data " + file.string() + " is stale (the geometry or the bake settings changed)";
        return ReadResult::Stale;
    }
    NavMeshData data;
    for (int i = 0; i < 6; ++i) *SettingsFields(data.settings, i) = r.F32();
    for (int k = 0; k < 3; ++k) data.boundsMin[k] = r.F32();
    for (int k = 0; k < 3; ++k) data.boundsMax[k] = r.F32();
    data.polygonCount = static_cast<int>(r.U32());
    const uint32_t size = r.U32();
    // The length check above keeps this subtraction from wrapping. Extra trailing bytes are
    // refused as well as missing ones.
    if (size != raw.size() - kHeaderSize) return corrupt("size does not match its header");
    data.bytes.assign(raw.begin() + static_cast<std::ptrdiff_t>(kHeaderSize), raw.end());
    if constexpr (!kLittleEndian) {
        // Header first, the reverse of Write: the data swap reads its counts from a header already
        // in native order.
        if (!dtNavMeshHeaderSwapEndian(data.bytes.data(), static_cast<int>(data.bytes.size())) ||
            !dtNavMeshDataSwapEndian(data.bytes.data(), static_cast<int>(data.bytes.size())))
            return corrupt("the mesh's byte order could not be converted");
    }
    // Has to follow the byte swap, since it compares the mesh header's magic and version in native
    // order.
    if (const char* problem = NavMesh::DataProblem(data))
        return corrupt(std::string("the mesh is damaged: ") + problem);
    out = std::move(data);
    return ReadResult::Loaded;
}

bool NavMeshFile::Write(const std::filesystem::path& file, uint64_t key, const NavMeshData& data,
                        std::string& why) {
    Writer w;
    w.bytes.insert(w.bytes.end(), kMagic, kMagic + sizeof kMagic);
    w.U32(kVersion);
    w.U64(key);
    NavBakeSettings s = data.settings;
    for (int i = 0; i < 6; ++i) w.F32(*SettingsFields(s, i));
    for (int k = 0; k < 3; ++k) w.F32(data.boundsMin[k]);
    for (int k = 0; k < 3; ++k) w.F32(data.boundsMax[k]);
    w.U32(static_cast<uint32_t>(data.polygonCount));
    w.U32(static_cast<uint32_t>(data.bytes.size()));
    // A copy, because the swap works in place and the caller's mesh must stay in native order.
    std::vector<unsigned char> mesh = data.bytes;
    if constexpr (!kLittleEndian) {
        // The data first (it reads the counts from the still-native header), then the header.
        if (!dtNavMeshDataSwapEndian(mesh.data(), static_cast<int>(mesh.size())) ||
            !dtNavMeshHeaderSwapEndian(mesh.data(), static_cast<int>(mesh.size()))) {
            why = "the mesh's byte order could not be converted";
            return false;
        }
    }
    w.bytes.insert(w.bytes.end(), mesh.begin(), mesh.end());

    std::error_code ec;
    // An error here is not reported by itself; without the folder, opening the temporary file
    // fails and sets `why`.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // Written beside and renamed, so a reader never sees half a file.
    const std::filesystem::path temp = file.string() + ".part";
    {
        // The inner scope closes the stream before the rename, which Windows refuses for a file
        // opened this way.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(w.bytes.data()),
                  static_cast<std::streamsize>(w.bytes.size()));
        if (!out) {
            why = "cannot write " + temp.string();
            return false;
        }
    }
    // Replaces an existing file. On success it clears ec, so an error left by create_directories
    // is not taken for a failed rename.
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        why = "cannot write " + file.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace ib
