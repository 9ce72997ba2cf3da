#pragma once
// A small software rasteriser for looking at models without the game: vertex colours, one light
// and an ambient term, orthographic views. The first row shows the rest pose from the front, the
// right, the back and the left; each clip adds a row of four moments from a three-quarter view.

#include <cstdint>
#include <string>
#include <vector>

#include "ModelAsset.h"

namespace ib::models {

class PreviewRenderer {
public:
    explicit PreviewRenderer(int tile = 256) : tile_(tile) {}
    // Writes the contact sheet as a PNG; false when the file cannot be written.
    bool WriteSheet(const ModelAsset& asset, const std::string& path) const;
    // The model's vertices posed by a clip at a time (the rest pose for a clip index out of range).
    static std::vector<glm::vec3> Posed(const ModelAsset& asset, const Mesh& mesh, int clip, float seconds,
                                        std::vector<glm::vec3>* normals);

private:
    void DrawView(const ModelAsset& asset, int clip, float seconds, float yawDegrees, glm::vec3 lo,
                  glm::vec3 hi, std::vector<std::uint8_t>& image, int width, int ox, int oy) const;
    int tile_;
};

}  // namespace ib::models
