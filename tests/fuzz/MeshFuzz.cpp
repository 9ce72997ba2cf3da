// Any bytes as a mesh file: refused with a reason, or read into a mesh whose indices are all in range.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/render/Mesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ib::Mesh mesh;
    std::string error;
    if (!ib::Mesh::Parse("fuzz.json", std::string_view(reinterpret_cast<const char*>(data), size), mesh,
                         error))
        return 0;
    for (uint32_t i : mesh.indices)
        if (i >= mesh.vertices.size()) std::abort();
    return 0;
}
