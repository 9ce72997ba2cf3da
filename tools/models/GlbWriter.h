#pragma once
// Writes a ModelAsset as a binary glTF 2.0 file. The bytes depend only on the asset.

#include <cstdint>
#include <string>
#include <vector>

#include "ModelAsset.h"

namespace ib::models {

class GlbWriter {
public:
    // The .glb bytes; empty when the asset cannot be written (the reason in `error`).
    static std::vector<std::uint8_t> Write(const ModelAsset& asset, std::string& error);
};

}  // namespace ib::models
