// The ground the levels stand on, in each level's look: a field of colour patches, the cliff faces
// of raised blocks (strata of rock or earth, or courses of dressed stone, under a lip of the
// ground's own grass, sand or paving) and clusters of tufts and pebbles strewn over the field.
// Flat-shaded and vertex-coloured; the level stretches each piece to the box it stands for, so
// a field's and a lip's tops are flat at the box's top.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "Cast.h"
#include "CastParts.h"
#include "HardSurface.h"

namespace ib::models {

namespace {

// The colours of one look. The palette values are linear light, as the vertex colours are drawn.
struct Look {
    const char* name;
    std::array<glm::vec3, 3> field;  // the field's patches: dark, middle, light
    glm::vec3 accent;                // a rare patch of another kind (flowers, a dry spot, oil)
    std::array<glm::vec3, 3> rock;   // the strata or the courses of a cliff face
    glm::vec3 soil;                  // under the lip, and the field's sides
    bool dressed;                    // courses of cut stone rather than rough strata
    bool grassy;                     // its lip hangs over the cliff's edge in tongues of grass
    std::array<glm::vec3, 2> tuft;   // blades
    glm::vec3 pebble;
};

// Display colour 0xRRGGBB to linear light, so a look can be given as the level's ground was.
glm::vec3 Hex(std::uint32_t rgb) {
    auto channel = [](std::uint32_t v) {
        const float c = static_cast<float>(v & 0xFF) / 255.0f;
        return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    return {channel(rgb >> 16), channel(rgb >> 8), channel(rgb)};
}

const Look& LookNamed(const std::string& name) {
    static const std::array<Look, 5> looks{{
        {"meadow",
         {Hex(0x52762F), Hex(0x5C8236), Hex(0x688E3E)},
         Hex(0x8A8A46),
         {Hex(0x8A6E4C), Hex(0xA48C68), Hex(0x6A5238)},
         Hex(0x4A3826),
         false,
         true,
         {Hex(0x4E7A2E), Hex(0x6E9A3A)},
         Hex(0x8A8478)},
        {"desert",
         {Hex(0xCCA266), Hex(0xD8B070), Hex(0xDEBA7E)},
         Hex(0xB89058),
         {Hex(0xB06A3A), Hex(0xC2804A), Hex(0x9A5A30)},
         Hex(0x8A5030),
         false,
         false,
         {Hex(0x9A8A48), Hex(0xB0A060)},
         Hex(0xA07A58)},
        {"quarry",
         {Hex(0x928672), Hex(0x9A8E78), Hex(0xA4987F)},
         Hex(0x847A64),
         {Hex(0x7E766A), Hex(0x948C7E), Hex(0x686058)},
         Hex(0x5A4E3E),
         false,
         false,
         {Hex(0x6A7A40), Hex(0x86904E)},
         Hex(0x6E6A62)},
        {"night",
         {Hex(0x28342A), Hex(0x2E3A2A), Hex(0x364432)},
         Hex(0x3A3A30),
         {Hex(0x3A3A40), Hex(0x46464C), Hex(0x323238)},
         Hex(0x262420),
         false,
         true,
         {Hex(0x2A4A26), Hex(0x3A5A30)},
         Hex(0x4A4A4C)},
        {"stone",
         {Hex(0x5E5C58), Hex(0x6A6660), Hex(0x78746C)},
         Hex(0x56524A),
         {Hex(0x706C66), Hex(0x7E7A72), Hex(0x645F5A)},
         Hex(0x3E3A36),
         true,
         false,
         {Hex(0x4E6A32), Hex(0x627A3A)},
         Hex(0x8A8680)},
    }};
    for (const Look& look : looks)
        if (name == look.name) return look;
    return looks[0];
}

// The same numbers on every run: a hash of two integers and a salt to [0, 1).
float Hash(int x, int z, int salt) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(z) * 668265263u +
                      static_cast<std::uint32_t>(salt) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFFF) / static_cast<float>(0x1000000);
}

// Smooth value noise over a lattice `cell` wide, so neighbouring facets share a patch.
float Patches(float x, float z, float cell, int salt) {
    const float fx = x / cell, fz = z / cell;
    const int ix = static_cast<int>(std::floor(fx)), iz = static_cast<int>(std::floor(fz));
    auto smooth = [](float t) { return t * t * (3 - 2 * t); };
    const float tx = smooth(fx - static_cast<float>(ix)), tz = smooth(fz - static_cast<float>(iz));
    const float a = Hash(ix, iz, salt), b = Hash(ix + 1, iz, salt), c = Hash(ix, iz + 1, salt),
                d = Hash(ix + 1, iz + 1, salt);
    return (a * (1 - tx) + b * tx) * (1 - tz) + (c * (1 - tx) + d * tx) * tz;
}

glm::vec4 Shade(glm::vec3 colour, float k) {
    return {colour * k, 1};
}

// Triangles with a colour each, flat-shaded.
class Facets {
public:
    void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 colour) {
        const glm::vec3 normal = glm::normalize(glm::cross(b - a, c - a));
        for (const glm::vec3& p : {a, b, c}) {
            mesh_.indices.push_back(static_cast<std::uint32_t>(mesh_.positions.size()));
            mesh_.positions.push_back(p);
            mesh_.normals.push_back(normal);
            mesh_.colours.push_back(colour);
            mesh_.joints.push_back(glm::u8vec4(0));
            mesh_.weights.push_back({1, 0, 0, 0});
        }
    }
    // Corners counter-clockwise seen from outside.
    void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 colour) {
        Triangle(a, b, c, colour);
        Triangle(a, c, d, colour);
    }
    Mesh Take() { return std::move(mesh_); }

private:
    Mesh mesh_;
};

constexpr float kFieldSize = 100;  // the field's width and depth in the model

// A field kFieldSize square, its top at height 0 and its foot a metre down: a grid of `cells` x
// `cells` facets, each coloured by the patch it lies in and a little lighter or darker than its
// neighbour. A level's ground has the finer grid; a block's top or a slope, a coarse one.
ModelAsset Field(const Look& look, const std::string& name, int cells) {
    Facets f;
    const float half = kFieldSize / 2, step = kFieldSize / static_cast<float>(cells);
    auto corner = [&](int i, int j) {
        return glm::vec3(-half + step * static_cast<float>(i), 0, -half + step * static_cast<float>(j));
    };
    auto colour = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, int salt) {
        const glm::vec3 centre = (a + b + c) / 3.0f;
        const float patch =
            Patches(centre.x, centre.z, 3 * step, 1) * 0.7f + Patches(centre.x, centre.z, step, 2) * 0.3f;
        const glm::vec3 base = patch < 0.38f ? look.field[0] : patch < 0.62f ? look.field[1] : look.field[2];
        const bool accent =
            Hash(static_cast<int>(centre.x * 7), static_cast<int>(centre.z * 7), salt) < 0.03f;
        const float k =
            0.95f + 0.1f * Hash(static_cast<int>(centre.x * 13), static_cast<int>(centre.z * 13), salt);
        return Shade(accent ? look.accent : base, k);
    };
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j) {
            // The diagonals alternate, so the facets do not line up into stripes.
            const glm::vec3 a = corner(i, j), b = corner(i + 1, j), c = corner(i + 1, j + 1),
                            d = corner(i, j + 1);
            if ((i + j) % 2 == 0) {
                f.Triangle(a, d, c, colour(a, d, c, 3));
                f.Triangle(a, c, b, colour(a, c, b, 4));
            } else {
                f.Triangle(a, d, b, colour(a, d, b, 3));
                f.Triangle(b, d, c, colour(b, d, c, 4));
            }
        }
    const glm::vec4 side = Shade(look.soil, 1);
    const glm::vec3 lo(-half, -1, -half), hi(half, 0, half);
    f.Quad({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, side);
    f.Quad({hi.x, lo.y, lo.z}, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, side);
    f.Quad({hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, side);
    f.Quad({lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, side);
    f.Quad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, side);
    ModelAsset asset;
    asset.name = name;
    asset.parts.push_back({f.Take(), Painted("ground", 0.95f)});
    return asset;
}

constexpr float kCliffThickness = 1;  // how far a cliff face reaches into its block
// The sizes (length, height) of a length of low and of tall cliff face; kit/terrain.py stretches
// them to a block's sides.
constexpr float kCliffLength = 8, kCliffHeight = 3;
constexpr float kTallCliffLength = 16, kTallCliffHeight = 12;

// A band of a cliff face from x0 to x1 and y0 to y1, its face `out` in front of z = 0 (a hand proud,
// or sunk behind it) with its front edges cut by `chamfer`: the front, the chamfers, the top a
// player sees when the band above sits further back and the ends where the next band along sits
// further back. What lies behind the face (the band's back and foot, the ends' inner parts) is
// never seen, and drawing it would only shade pixels that the face then covers.
void Band(Facets& f, float x0, float x1, float y0, float y1, float out, float chamfer, glm::vec4 colour) {
    const float front = out, cut = out - chamfer, low = y0 + chamfer, high = y1 - chamfer, back = -0.3f;
    if (chamfer > 0) {
        f.Quad({x0, y0, cut}, {x1, y0, cut}, {x1, low, front}, {x0, low, front}, colour);
        f.Quad({x0, high, front}, {x1, high, front}, {x1, y1, cut}, {x0, y1, cut}, colour);
    }
    f.Quad({x0, low, front}, {x1, low, front}, {x1, high, front}, {x0, high, front}, colour);
    f.Quad({x0, y1, cut}, {x1, y1, cut}, {x1, y1, back}, {x0, y1, back}, colour);
    // The ends, as deep as the deepest band sits back.
    f.Quad({x0, y0, back}, {x0, y0, front}, {x0, y1, front}, {x0, y1, back}, colour);
    f.Quad({x1, y0, front}, {x1, y0, back}, {x1, y1, back}, {x1, y1, front}, colour);
}

// A length of cliff face `length` long (x) and `height` high, its face on z = 0 looking along +z
// and its back a metre in: bands of rock (rough strata, or courses of cut stone) that stand a
// hand proud of the face or sit a hand back, under a lip level with the top. The level lays
// lengths of it round a raised block's sides.
ModelAsset Cliff(const Look& look, const std::string& name, float length, float height) {
    Palette palette;
    auto colour = [&](glm::vec3 c, float k) {
        palette.push_back(Shade(c, k));
        return static_cast<int>(palette.size()) - 1;
    };
    HardSurface s;
    Facets f;
    const float t = kCliffThickness, lip = look.dressed ? 0.28f : 0.34f, soil = look.dressed ? 0.0f : 0.14f;
    const float body = height - lip - soil;
    // Band heights: rough strata vary, dressed courses are even.
    static constexpr float kStrata[] = {1.15f, 0.8f, 1.3f, 0.9f, 1.05f, 0.7f, 1.25f, 0.95f};
    const int bands =
        look.dressed ? std::max(2, static_cast<int>(std::round(body / 0.85f)))
                     : std::clamp(static_cast<int>(std::round(body / (height > 6 ? 1.6f : 0.85f))), 3, 8);
    float total = 0;
    for (int b = 0; b < bands; ++b) total += look.dressed ? 1.0f : kStrata[b];
    float y = 0;
    for (int b = 0; b < bands; ++b) {
        const float h = body * (look.dressed ? 1.0f : kStrata[b]) / total;
        if (look.dressed) {
            // Blocks about 2.7 m long, every other course shifted by half a block.
            const int blocks = std::max(1, static_cast<int>(std::round(length / 2.7f)));
            const float w = length / static_cast<float>(blocks), shift = b % 2 ? w / 2 : 0;
            for (int k = 0; k <= blocks; ++k) {
                const float x0 = std::max(-length / 2 + w * static_cast<float>(k) - shift, -length / 2);
                const float x1 = std::min(-length / 2 + w * static_cast<float>(k + 1) - shift, length / 2);
                if (x1 - x0 < 0.05f) continue;
                Band(f, x0, x1, y, y + h, 0.03f * (Hash(b, k, 5) * 2 - 1), 0.05f,
                     Shade(look.rock[static_cast<std::size_t>((b + k) % 3)], 0.94f + 0.12f * Hash(b, k, 6)));
            }
        } else {
            // Three or four slabs of uneven length, each a little proud of the face or sunk into it;
            // the bottom band is the most proud, the scree at the cliff's foot.
            const int slabs = 2 + b % 2;
            float weights[4], sum = 0;
            for (int k = 0; k < slabs; ++k) sum += weights[k] = 0.6f + Hash(b, k, 7);
            float x = -length / 2;
            const glm::vec3 band = look.rock[static_cast<std::size_t>(b % 3)];
            for (int k = 0; k < slabs; ++k) {
                const float w = length * weights[k] / sum;
                const float out = b == 0 ? 0.06f + 0.04f * Hash(b, k, 8) : -0.1f + 0.17f * Hash(b, k, 8);
                // Each slab's top and foot stray into the bands above and below, so the strata
                // step up and down along the face; the cliff's foot and the soil stay level.
                const float y0 = b == 0 ? 0 : y - 0.3f * h * Hash(b, k, 15);
                const float y1 = b + 1 == bands ? y + h : y + h + 0.3f * h * Hash(b, k, 16);
                Band(f, x, x + w, y0, y1, out, std::min(0.16f, h * 0.25f),
                     Shade(band, 0.86f + 0.26f * Hash(b, k, 9)));
                x += w;
            }
        }
        y += h;
    }
    const int top = colour(look.field[1], 1), topDark = colour(look.field[0], 1);
    if (soil > 0) Band(f, -length / 2, length / 2, y, y + soil, -0.04f, 0, Shade(look.soil, 1));
    // The lip: flat on top, rounding over the edge a little in front of the face (an outline
    // across the face, pushed along the length).
    const float over = look.dressed ? 0.1f : 0.12f;
    const std::vector<glm::vec2> outline =
        look.dressed
            ? std::vector<glm::vec2>{{t, height}, {-over, height}, {-over, height - lip}, {t, height - lip}}
            : std::vector<glm::vec2>{{t, height},
                                     {-over * 0.4f, height},
                                     {-over, height - lip * 0.35f},
                                     {-over * 0.8f, height - lip},
                                     {t, height - lip}};
    s.Extrude(outline, length, {0, 0, 0}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)), top);
    if (look.grassy)
        // Tongues of grass hanging over the face here and there.
        for (int k = 0; k < 3; ++k) {
            const float x =
                -length / 2 + length * (0.18f + 0.3f * static_cast<float>(k) + 0.1f * Hash(k, 1, 10));
            const float w = 0.35f + 0.3f * Hash(k, 2, 10), drop = 0.16f + 0.14f * Hash(k, 3, 10);
            s.Box({x, height - lip - drop / 2 + 0.02f, 0.02f}, {w / 2, drop / 2, 0.1f}, 0,
                  k % 2 ? top : topDark);
        }
    ModelAsset asset;
    asset.name = name;
    Mesh mesh = s.Build(palette);
    mesh.Append(f.Take());
    asset.parts.push_back({std::move(mesh), Painted(look.dressed ? "stone" : "rock", 0.95f)});
    return asset;
}

// A patch of ground three metres across dressed with tufts of grass and a few pebbles (sand and
// dry scrub, or weeds between the paving), standing on height 0. It collides with nothing.
ModelAsset Tufts(const Look& look) {
    Palette palette{Shade(look.tuft[0], 1), Shade(look.tuft[1], 1), Shade(look.pebble, 1),
                    Shade(look.pebble, 0.8f)};
    enum { kBlade, kBladeLight, kPebble, kPebbleDark };
    HardSurface s;
    const int tufts = look.dressed ? 3 : 5, blades = look.dressed ? 3 : 4;
    for (int i = 0; i < tufts; ++i) {
        const float a =
            6.2831853f * (static_cast<float>(i) / static_cast<float>(tufts) + 0.2f * Hash(i, 0, 11));
        const float r = 0.3f + 1.2f * Hash(i, 1, 11);
        const glm::vec3 at(r * std::cos(a), 0, r * std::sin(a));
        for (int k = 0; k < blades; ++k) {
            const float lean =
                6.2831853f * (static_cast<float>(k) / static_cast<float>(blades) + 0.3f * Hash(i, k, 12));
            const glm::vec3 axis = glm::normalize(glm::vec3(0.4f * std::cos(lean), 1, 0.4f * std::sin(lean)));
            const float h = 0.3f + 0.25f * Hash(i, k, 13);
            // Three-sided and open at the foot, which lies in the ground.
            s.Lathe({{0.07f, 0}, {0, h}}, at + glm::vec3(0, -0.02f, 0), axis, 3,
                    (i + k) % 2 ? kBladeLight : kBlade);
        }
    }
    // Pebbles: low five-sided stones, half in the ground.
    for (int i = 0; i < 3; ++i) {
        const float a = 6.2831853f * Hash(i, 4, 14), r = 0.3f + 1.1f * Hash(i, 5, 14);
        const float size = 0.1f + 0.1f * Hash(i, 6, 14);
        s.Lathe({{0, 0}, {size, size * 0.35f}, {0, size * 0.8f}},
                {r * std::cos(a), -size * 0.2f, r * std::sin(a)}, {0, 1, 0}, 5,
                i % 2 ? kPebbleDark : kPebble);
    }
    ModelAsset asset;
    asset.name = std::string("tufts_") + look.name;
    asset.parts.push_back({s.Build(palette), Painted("grass", 0.95f)});
    return asset;
}

}  // namespace

std::vector<ModelAsset> Cast::Terrain() {
    std::vector<ModelAsset> all;
    for (const char* look : {"meadow", "desert", "quarry", "night", "stone"}) {
        all.push_back(Field(LookNamed(look), std::string("ground_") + look, 16));
        all.push_back(Tufts(LookNamed(look)));
    }
    for (const char* look : {"meadow", "quarry", "stone"})
        all.push_back(Field(LookNamed(look), std::string("top_") + look, 6));
    // Only the looks whose levels raise blocks have cliff faces; the quarry's pit walls and cliffs
    // are tall enough for a taller face with more strata.
    for (const char* look : {"meadow", "quarry", "stone"})
        all.push_back(Cliff(LookNamed(look), std::string("cliff_") + look, kCliffLength, kCliffHeight));
    all.push_back(Cliff(LookNamed("quarry"), "cliff_tall_quarry", kTallCliffLength, kTallCliffHeight));
    return all;
}

}  // namespace ib::models
