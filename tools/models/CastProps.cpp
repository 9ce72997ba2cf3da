// Props: machined, flat-shaded, no skeleton.
#include "Cast.h"
#include "HardSurface.h"

namespace ib::models {

namespace {

Material Painted(const char* name, float roughness = 0.85f) {
    Material m;
    m.name = name;
    m.roughness = roughness;
    return m;
}

}  // namespace

ModelAsset Cast::Crate() {
    // A wooden crate: a frame of bevelled planks around a darker core, one metre a side.
    enum { kWood, kPlank, kIron };
    const Palette palette{{0.55f, 0.36f, 0.18f, 1}, {0.72f, 0.50f, 0.26f, 1}, {0.30f, 0.30f, 0.32f, 1}};
    HardSurface s;
    const float h = 0.5f, t = 0.06f;
    s.Box({0, h, 0}, glm::vec3(h - 0.02f), 0.01f, kWood);
    for (int axis = 0; axis < 3; ++axis) {
        for (float a : {-1.0f, 1.0f}) {
            for (float b : {-1.0f, 1.0f}) {
                glm::vec3 centre(0), half(t);
                int u = (axis + 1) % 3, v = (axis + 2) % 3;
                centre[u] = a * (h - t);
                centre[v] = b * (h - t);
                half[axis] = h;
                centre.y += h;
                s.Box(centre, half, 0.015f, kPlank);
            }
        }
    }
    // A diagonal brace on the front and the back makes it read as a crate, not a cube.
    for (float z : {-1.0f, 1.0f}) {
        s.Box({0, h, z * (h - 0.01f)}, {0.62f, 0.05f, 0.03f}, 0.01f, kPlank, 0,
              glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1)));
    }
    ModelAsset asset;
    asset.name = "crate";
    asset.parts.push_back({s.Build(palette), Painted("wood")});
    return asset;
}

ModelAsset Cast::Barrel() {
    // A steel drum: a lathed body with two raised hoops and a rim, painted red with a pale band.
    enum { kPaint, kBand, kSteel };
    const Palette palette{{0.75f, 0.16f, 0.12f, 1}, {0.92f, 0.85f, 0.55f, 1}, {0.45f, 0.46f, 0.48f, 1}};
    HardSurface s;
    const float r = 0.3f, height = 0.9f;
    s.Lathe(
        {{0, 0}, {r - 0.02f, 0}, {r, 0.02f}, {r, height - 0.02f}, {r - 0.02f, height}, {0, height - 0.01f}},
        {0, 0, 0}, {0, 1, 0}, 20, kPaint);
    for (float y : {0.3f, 0.6f})
        s.Cylinder({0, y - 0.02f, 0}, {0, y + 0.02f, 0}, r + 0.015f, 20, 0.008f, kSteel);
    s.Cylinder({0, 0.42f, 0}, {0, 0.48f, 0}, r + 0.004f, 20, 0.0f, kBand);
    s.Cylinder({0.12f, height - 0.01f, 0.05f}, {0.12f, height + 0.02f, 0.05f}, 0.04f, 10, 0.005f, kSteel);
    ModelAsset asset;
    asset.name = "barrel";
    asset.parts.push_back({s.Build(palette), Painted("painted steel", 0.5f)});
    asset.parts.back().material.metallic = 0.3f;
    return asset;
}

}  // namespace ib::models
