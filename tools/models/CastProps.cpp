// Props: machined, flat-shaded, no skeleton.
#include "Cast.h"
#include "CastParts.h"
#include "HardSurface.h"
#include "SculptMesher.h"

namespace ib::models {

namespace {

ModelAsset Sculpted(const char* name, const SdfSculpt& sculpt, float cell, float keep, const Palette& palette,
                    Material material) {
    ModelAsset asset;
    asset.name = name;
    Mesh mesh = SculptMesher::Build(sculpt, cell, keep);
    SculptMesher::Colour(mesh, sculpt, palette);
    asset.parts.push_back({std::move(mesh), std::move(material)});
    return asset;
}

}  // namespace

ModelAsset Cast::Rock() {
    // A boulder of three lumps with a flattened top and moss on it.
    enum { kStone, kMoss };
    SdfSculpt s;
    s.Add(SdfBrush::Ellipsoid({0, 0.35f, 0}, {0.65f, 0.42f, 0.55f}, glm::angleAxis(0.3f, glm::vec3(0, 1, 0))))
        .Colour(kStone);
    s.Add(SdfBrush::Ellipsoid({0.35f, 0.28f, 0.25f}, {0.35f, 0.3f, 0.3f})).Colour(kStone).Smooth(0.1f);
    s.Add(SdfBrush::Ellipsoid({-0.4f, 0.2f, -0.15f}, {0.32f, 0.24f, 0.3f})).Colour(kStone).Smooth(0.1f);
    s.Add(SdfBrush::RoundedBox({0, 1.05f, 0}, {1, 0.3f, 1}, 0)).Colour(kStone).Smooth(0.08f).Carve();
    s.Add(SdfBrush::RoundedBox({0, -0.3f, 0}, {1.2f, 0.3f, 1.2f}, 0)).Colour(kStone).Smooth(0.02f).Carve();
    s.Paint(SdfBrush::Ellipsoid({-0.1f, 0.75f, 0.05f}, {0.55f, 0.15f, 0.45f})).Colour(kMoss).Smooth(0.1f);
    return Sculpted("rock", s, 0.03f, 0.15f, {{0.2f, 0.19f, 0.18f, 1}, {0.08f, 0.2f, 0.03f, 1}},
                    Painted("stone", 0.95f));
}

ModelAsset Cast::Tree() {
    // A round broadleaf: a tapering trunk under a cloud of foliage lumps.
    enum { kBark, kLeaves };
    SdfSculpt s;
    s.Add(SdfBrush::Cone({0, 0, 0}, {0, 1.7f, 0}, 0.2f, 0.1f)).Colour(kBark);
    s.Add(SdfBrush::Capsule({0, 1.3f, 0}, {0.45f, 1.85f, 0.1f}, 0.07f)).Colour(kBark).Smooth(0.05f);
    s.Add(SdfBrush::Sphere({0, 2.25f, 0}, 0.85f)).Colour(kLeaves).Smooth(0.05f);
    s.Add(SdfBrush::Sphere({0.55f, 1.9f, 0.2f}, 0.6f)).Colour(kLeaves).Smooth(0.25f);
    s.Add(SdfBrush::Sphere({-0.5f, 1.95f, -0.2f}, 0.62f)).Colour(kLeaves).Smooth(0.25f);
    s.Add(SdfBrush::Sphere({0.1f, 2.75f, -0.1f}, 0.55f)).Colour(kLeaves).Smooth(0.25f);
    return Sculpted("tree", s, 0.05f, 0.2f, {{0.15f, 0.07f, 0.03f, 1}, {0.1f, 0.35f, 0.04f, 1}},
                    Painted("foliage", 0.9f));
}

ModelAsset Cast::Ring() {
    // The tutorial's ring to run through: upright, facing +z, two metres across, glowing.
    SdfSculpt s;
    s.Add(
        SdfBrush::Torus({0, 1.2f, 0}, 1.0f, 0.09f, glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0))));
    Material glow = Painted("glow", 0.4f);
    glow.emissive = {0.9f, 0.6f, 0.05f};
    return Sculpted("ring", s, 0.02f, 0.2f, {{1.0f, 0.75f, 0.1f, 1}}, glow);
}

ModelAsset Cast::Ramp() {
    // A wooden wedge three metres long rising to one metre, two metres wide, with a kerb each side.
    enum { kDeck, kKerb };
    const Palette palette{{0.5f, 0.33f, 0.16f, 1}, {0.75f, 0.7f, 0.1f, 1}};
    HardSurface s;
    const glm::quat side = glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0));
    s.Extrude({{-1.5f, 0}, {1.5f, 0}, {1.5f, 1.0f}, {1.3f, 1.0f}}, 2.0f, {0, 0, 0}, side, kDeck);
    for (float x : {-1.0f, 1.0f})
        s.Extrude({{-1.5f, 0}, {1.5f, 0}, {1.5f, 1.1f}, {1.3f, 1.1f}}, 0.1f, {1.0f * x, 0, 0}, side, kKerb);
    return Machined("ramp", s, palette, Painted("wood"));
}

ModelAsset Cast::Wall() {
    // A stone wall segment four metres long: a bevelled block course with a capping.
    enum { kStone, kCap };
    const Palette palette{{0.35f, 0.32f, 0.28f, 1}, {0.5f, 0.48f, 0.44f, 1}};
    HardSurface s;
    // Courses of blocks a metre long; every other course is offset by half a block, half blocks at its ends.
    for (int course = 0; course < 3; ++course) {
        float y = 0.3f + 0.6f * static_cast<float>(course);
        if (course % 2 == 0) {
            for (float x : {-1.5f, -0.5f, 0.5f, 1.5f}) s.Box({x, y, 0}, {0.49f, 0.29f, 0.2f}, 0.04f, kStone);
        } else {
            for (float x : {-1.0f, 0.0f, 1.0f}) s.Box({x, y, 0}, {0.49f, 0.29f, 0.2f}, 0.04f, kStone);
            for (float x : {-1.75f, 1.75f}) s.Box({x, y, 0}, {0.24f, 0.29f, 0.2f}, 0.04f, kStone);
        }
    }
    s.Box({0, 1.85f, 0}, {2.05f, 0.06f, 0.25f}, 0.02f, kCap);
    return Machined("wall", s, palette, Painted("stone", 0.95f));
}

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
    return Machined("crate", s, palette, Painted("wood"));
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
    Material steel = Painted("painted steel", 0.5f);
    steel.metallic = 0.3f;
    return Machined("barrel", s, palette, steel);
}

}  // namespace ib::models
