#pragma once
// Stored nav data: a baked nav mesh written to a file at build time, with the key of what it was
// baked from, so a level loads it instead of baking. The file is little-endian on every machine
// (the mesh bytes are converted on machines of the other byte order) and is checked on reading:
// its size, magic, version, the key and the mesh's own header (NavMesh::DataProblem).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/nav/NavBakeSettings.h"
#include "platform/nav/NavMeshData.h"

namespace ib {

class NavMeshFile {
public:
    enum class ReadResult { Loaded, Missing, Stale, Corrupt };

    /// A hash of the triangles (positions rounded to 1/1024 unit, so the last bit of a transform
    /// does not matter) and the bake settings, plus the bake's own version.
    static uint64_t Key(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                        const NavBakeSettings& settings);
    /// Reads `file` into `out` when it holds intact data for `key`; otherwise says why in `why`.
    static ReadResult Read(const std::filesystem::path& file, uint64_t key, NavMeshData& out,
                           std::string& why);
    /// Writes `data` for `key` (creating the folder). False, with the reason in `why`, on failure.
    static bool Write(const std::filesystem::path& file, uint64_t key, const NavMeshData& data,
                      std::string& why);
};

}  // namespace ib
