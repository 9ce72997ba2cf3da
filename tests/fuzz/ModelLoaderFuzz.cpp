// Any bytes as a .glb file: refused with a reason, or read into a model whose parts index only their
// own vertices.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/render/ModelLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ib::Model model;
    std::string error;
    if (!ib::ModelLoader::Read("fuzz.glb", std::span<const uint8_t>(data, size), model, error)) return 0;
    for (const ib::Model::Part& part : model.parts)
        for (const ib::Mesh* mesh : {&part.mesh, &part.lod, &part.coarse})
            for (uint32_t i : mesh->indices)
                if (i >= mesh->vertices.size()) std::abort();
    return 0;
}
