// ib_spritegen: draws the game's UI sprites and map icons as PNG files with alpha. The output only
// depends on this code, so every build writes the same bytes.
//   ib_spritegen --out build/assets/sprites [--update]

#include <CLI/CLI.hpp>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "GeneratorOptions.h"
#include "SpriteCanvas.h"

namespace {

using namespace ib::sprites;
using C = SpriteCanvas;

constexpr Rgba kWhite{1, 1, 1, 1};
constexpr Rgba kShade{0.1f, 0.1f, 0.12f,
                      0.85f};  // dark edge that keeps light shapes readable on light ground

// Sprites are white with a dark edge: the image's colour tints them, the edge keeps them readable.
void Lock(C& c) {
    // The band runs from radius 0.155 to 0.245, and the box keeps its part above y = 0.5.
    auto shackle = C::Intersect(c.Outline(c.Circle({0.5f, 0.42f}, 0.2f), 0.09f), c.Box({0, 0}, {1, 0.5f}));
    // The legs carry on the shackle's width: 0.5 - 0.245 = 0.255 and 0.5 - 0.155 = 0.345, mirrored
    // on the right. They reach y = 0.52, past the body's top at 0.48, so no gap shows.
    auto legs = C::Union(c.Box({0.255f, 0.4f}, {0.345f, 0.52f}), c.Box({0.655f, 0.4f}, {0.745f, 0.52f}));
    auto body = c.Box({0.2f, 0.48f}, {0.8f, 0.9f}, 0.06f);
    auto hole = C::Union(c.Circle({0.5f, 0.64f}, 0.06f), c.Box({0.47f, 0.64f}, {0.53f, 0.78f}));
    auto all = C::Union(C::Union(shackle, legs), body);
    // The outline straddles the edge, so it must be filled first: the later fills cover its inner
    // half and leave a dark rim 0.025 wide, about 3 pixels at size 128.
    c.Fill(c.Outline(all, 0.05f), kShade);
    c.Fill(C::Union(shackle, legs), Rgba{0.85f, 0.85f, 0.88f, 1});
    // The hole is cut from this fill only and lies too deep inside the body for the outline to
    // reach, so the keyhole stays transparent.
    c.Fill(C::Subtract(body, hole), kWhite);
}

void Play(C& c) {
    auto triangle = c.Polygon({{0.3f, 0.16f}, {0.84f, 0.5f}, {0.3f, 0.84f}});
    c.Fill(c.Outline(triangle, 0.06f), kShade);
    c.Fill(triangle, kWhite);
}

void Tick(C& c) {
    // Both strokes share the point (0.42, 0.74), where their round ends form a smooth corner.
    auto mark = C::Union(c.Segment({0.2f, 0.52f}, {0.42f, 0.74f}, 0.14f),
                         c.Segment({0.42f, 0.74f}, {0.82f, 0.28f}, 0.14f));
    c.Fill(c.Outline(mark, 0.05f), kShade);
    c.Fill(mark, kWhite);
}

void StarOn(C& c) {
    // The centre sits below the middle because a star reaches further up than down: the top point
    // is at 0.54 - 0.46 = 0.08, the lower ones at about 0.54 + 0.46 * 0.809 = 0.91.
    auto star = c.Star({0.5f, 0.54f}, 0.46f, 0.2f);
    c.Fill(c.Outline(star, 0.05f), kShade);
    c.Fill(star, kWhite);
}

// An empty star: only the rim, so a lit and an unlit star differ in shape as well as colour.
void StarOff(C& c) {
    auto star = c.Star({0.5f, 0.54f}, 0.44f, 0.19f);
    // The wider dark band lies under the white one and shows 0.02 on either side of it; the middle
    // of the star stays transparent.
    c.Fill(c.Outline(star, 0.09f), kShade);
    c.Fill(c.Outline(star, 0.05f), kWhite);
}

void Crosshair(C& c) {
    auto ring = c.Outline(c.Circle({0.5f, 0.5f}, 0.3f), 0.05f);
    // With their round ends the ticks run from 0.015 off the canvas edge to 0.195 from the centre,
    // so they cross the ring, which spans 0.275 to 0.325.
    auto ticks = C::Union(C::Union(c.Segment({0.5f, 0.04f}, {0.5f, 0.28f}, 0.05f),
                                   c.Segment({0.5f, 0.72f}, {0.5f, 0.96f}, 0.05f)),
                          C::Union(c.Segment({0.04f, 0.5f}, {0.28f, 0.5f}, 0.05f),
                                   c.Segment({0.72f, 0.5f}, {0.96f, 0.5f}, 0.05f)));
    auto all = C::Union(C::Union(ring, ticks), c.Circle({0.5f, 0.5f}, 0.035f));
    c.Fill(c.Outline(all, 0.04f), kShade);
    c.Fill(all, kWhite);
}

// Icons are white, so the image's colour tints them.
void Gun(C& c) {
    auto barrel = c.Box({0.1f, 0.3f}, {0.88f, 0.47f}, 0.03f);
    auto grip = c.Polygon({{0.6f, 0.44f}, {0.86f, 0.44f}, {0.9f, 0.86f}, {0.66f, 0.86f}});
    // The box keeps only the part of the ring below the barrel's lower edge at 0.47 and trims it
    // on the right, where it meets the grip.
    auto guard =
        C::Intersect(c.Outline(c.Circle({0.52f, 0.5f}, 0.09f), 0.05f), c.Box({0.3f, 0.47f}, {0.62f, 0.7f}));
    c.Fill(C::Union(C::Union(barrel, grip), guard), kWhite);
}

void Punch(C& c) {
    auto fist = c.Box({0.22f, 0.3f}, {0.78f, 0.74f}, 0.12f);
    // The four knuckles sit on the fist's top edge, 0.133 apart with radius 0.08, so neighbours
    // overlap. Each pass wraps the previous shape in a new union, which holds its own copy.
    for (int i = 0; i < 4; ++i)
        fist = C::Union(fist, c.Circle({0.3f + 0.133f * static_cast<float>(i), 0.3f}, 0.08f));
    c.Fill(C::Union(fist, c.Box({0.32f, 0.72f}, {0.68f, 0.9f}, 0.03f)), kWhite);
    // This must follow the white fill, which would otherwise cover it.
    c.Fill(c.Segment({0.32f, 0.55f}, {0.6f, 0.55f}, 0.035f), kShade);  // the thumb's crease
}

void Run(C& c) {
    auto w = 0.09f;
    // Limbs that meet share an end point, such as the hip at (0.46, 0.56), so the round ends close
    // the joints. One fill of the union keeps the overlaps from being blended twice.
    auto figure = c.Circle({0.62f, 0.14f}, 0.09f);
    figure = C::Union(figure, c.Segment({0.56f, 0.3f}, {0.46f, 0.56f}, w));   // body
    figure = C::Union(figure, c.Segment({0.56f, 0.32f}, {0.76f, 0.44f}, w));  // front arm
    figure = C::Union(figure, c.Segment({0.54f, 0.32f}, {0.32f, 0.4f}, w));   // back arm
    figure = C::Union(figure, c.Segment({0.46f, 0.56f}, {0.64f, 0.72f}, w));  // front thigh
    figure = C::Union(figure, c.Segment({0.64f, 0.72f}, {0.6f, 0.92f}, w));   // front shin
    figure = C::Union(figure, c.Segment({0.46f, 0.56f}, {0.34f, 0.76f}, w));  // back thigh
    figure = C::Union(figure, c.Segment({0.34f, 0.76f}, {0.14f, 0.8f}, w));   // back shin
    c.Fill(figure, kWhite);
}

void Pause(C& c) {
    c.Fill(
        C::Union(c.Box({0.24f, 0.18f}, {0.42f, 0.82f}, 0.04f), c.Box({0.58f, 0.18f}, {0.76f, 0.82f}, 0.04f)),
        kWhite);
}

void MapPlayer(C& c) {
    // The fourth-to-last corner order runs round the arrow, with (0.5, 0.7) as a notch in its
    // tail; Polygon accepts such concave outlines.
    auto arrow = c.Polygon({{0.5f, 0.08f}, {0.86f, 0.88f}, {0.5f, 0.7f}, {0.14f, 0.88f}});
    c.Fill(c.Outline(arrow, 0.08f), kShade);
    c.Fill(arrow, kWhite);
}

void MapEnemy(C& c) {
    // A full dark disc under a smaller white one leaves a rim 0.42 - 0.34 = 0.08 wide, all of it
    // inside the canvas.
    c.Fill(c.Circle({0.5f, 0.5f}, 0.42f), kShade);
    c.Fill(c.Circle({0.5f, 0.5f}, 0.34f), kWhite);
}

// Two arrows chasing each other round a circle: change of form.
void Transform(C& c) {
    // The two boxes cut gaps 0.12 wide at the top and bottom of the ring, making room for the
    // arrowheads.
    auto ring = C::Subtract(c.Outline(c.Circle({0.5f, 0.5f}, 0.3f), 0.1f),
                            C::Union(c.Box({0.44f, 0}, {0.56f, 0.3f}), c.Box({0.44f, 0.7f}, {0.56f, 1})));
    // Each head starts at one side of a gap and is centred on the ring's middle line, at y = 0.2
    // and 0.8. The second is the first turned by 180 degrees, so both point clockwise.
    auto heads = C::Union(c.Polygon({{0.56f, 0.06f}, {0.76f, 0.2f}, {0.56f, 0.34f}}),
                          c.Polygon({{0.44f, 0.66f}, {0.24f, 0.8f}, {0.44f, 0.94f}}));
    auto all = C::Union(ring, heads);
    c.Fill(c.Outline(all, 0.05f), kShade);
    c.Fill(all, kWhite);
}

// A flame: rage.
void Rage(C& c) {
    // The disc rounds off the bottom of the flame, where the polygon closes with a straight edge
    // at y = 0.58.
    auto flame = C::Union(c.Circle({0.5f, 0.64f}, 0.24f), c.Polygon({{0.28f, 0.58f},
                                                                     {0.36f, 0.3f},
                                                                     {0.46f, 0.4f},
                                                                     {0.52f, 0.1f},
                                                                     {0.64f, 0.36f},
                                                                     {0.7f, 0.26f},
                                                                     {0.74f, 0.58f}}));
    auto core = c.Circle({0.5f, 0.7f}, 0.1f);
    c.Fill(c.Outline(flame, 0.05f), kShade);
    // Only the white fill loses the core, which becomes a transparent hole without a dark rim.
    c.Fill(C::Subtract(flame, core), kWhite);
}

// Two opposite arrows: swap weapons.
void Swap(C& c) {
    // Shaft and head overlap between x = 0.64 and 0.66, so no seam shows between them.
    auto top = C::Union(c.Box({0.18f, 0.3f}, {0.66f, 0.4f}),
                        c.Polygon({{0.64f, 0.18f}, {0.86f, 0.35f}, {0.64f, 0.52f}}));
    // The top arrow turned by 180 degrees about the centre: x and y become 1 - x and 1 - y, as
    // 0.18 becomes 0.82.
    auto bottom = C::Union(c.Box({0.34f, 0.6f}, {0.82f, 0.7f}),
                           c.Polygon({{0.36f, 0.48f}, {0.14f, 0.65f}, {0.36f, 0.82f}}));
    auto all = C::Union(top, bottom);
    c.Fill(c.Outline(all, 0.05f), kShade);
    c.Fill(all, kWhite);
}

// Promotions for the exit dialog: full pictures, not tinted icons.
void PromoJungle(C& c) {
    // Layers are painted back to front. The outermost pixel centres lie half a pixel inside this
    // box, which still gives full coverage, so the picture is opaque up to its edges.
    c.Fill(c.Box({0, 0}, {1, 1}), Rgba{0.98f, 0.72f, 0.36f, 1});       // evening sky
    c.Fill(c.Circle({0.72f, 0.3f}, 0.13f), Rgba{1, 0.93f, 0.62f, 1});  // sun
    c.Fill(c.Box({0, 0.62f}, {1, 1}), Rgba{0.16f, 0.36f, 0.14f, 1});   // ground
    const Rgba leaves{0.08f, 0.26f, 0.1f, 1};
    // Trees stand at x = 0.06, 0.28, 0.5, 0.72 and 0.94. The outer crowns pass the canvas edge and
    // are simply cut off, since Fill visits canvas pixels only.
    for (int i = 0; i < 5; ++i) {
        const float x = 0.06f + 0.22f * static_cast<float>(i);
        // The trunk reaches below the ground line at 0.62 so the tree stands in front of it; the
        // crown is filled next and hides the trunk's top.
        c.Fill(c.Box({x - 0.025f, 0.4f}, {x + 0.025f, 0.7f}), Rgba{0.26f, 0.16f, 0.08f, 1});
        c.Fill(C::Union(c.Circle({x, 0.36f}, 0.1f), c.Circle({x + 0.07f, 0.42f}, 0.07f)), leaves);
    }
    // A gorilla running on its knuckles.
    auto ape = C::Union(c.Circle({0.42f, 0.62f}, 0.12f), c.Circle({0.3f, 0.56f}, 0.06f));
    ape = C::Union(ape, C::Union(c.Segment({0.34f, 0.66f}, {0.26f, 0.84f}, 0.06f),
                                 c.Segment({0.5f, 0.68f}, {0.58f, 0.84f}, 0.06f)));
    // The ape's own fill covers the inner half of this light rim, leaving about 2 pixels at size
    // 256 to set it off from the dark trees.
    c.Fill(c.Outline(ape, 0.015f), Rgba{1, 1, 1, 0.9f});
    c.Fill(ape, Rgba{0.06f, 0.06f, 0.07f, 1});
    // At alpha 0.55 the strip darkens the picture but lets 45 percent of it show through.
    c.Fill(c.Box({0.05f, 0.86f}, {0.95f, 0.97f}, 0.03f), Rgba{0, 0, 0, 0.55f});   // the title's strip
    c.Fill(c.Polygon({{0.12f, 0.89f}, {0.2f, 0.915f}, {0.12f, 0.94f}}), kWhite);  // a play mark on it
}

void PromoCity(C& c) {
    c.Fill(c.Box({0, 0}, {1, 1}), Rgba{0.07f, 0.09f, 0.22f, 1});  // night
    // Cutting a shifted, slightly smaller disc out of the moon leaves a crescent.
    c.Fill(C::Subtract(c.Circle({0.78f, 0.2f}, 0.09f), c.Circle({0.82f, 0.17f}, 0.08f)),
           Rgba{0.95f, 0.95f, 0.8f, 1});
    // These are roof heights as y coordinates, so a smaller number is a taller building: 0.22 is
    // the tallest.
    const float tops[] = {0.42f, 0.3f, 0.5f, 0.22f, 0.38f, 0.46f};
    for (int i = 0; i < 6; ++i) {
        // Buildings are 0.14 wide with gaps of 0.025; the last one ends at 0.02 + 0.825 + 0.14 =
        // 0.985.
        const float x0 = 0.02f + 0.165f * static_cast<float>(i), x1 = x0 + 0.14f;
        c.Fill(c.Box({x0, tops[i]}, {x1, 1}), Rgba{0.18f, 0.2f, 0.3f, 1});
        // Each building gets two window columns, at x0 + 0.025 and x0 + 0.075, as the next at
        // 0.125 is past the limit of 0.11. A roof at 0.42 gives five rows, from 0.47 to 0.79.
        for (float y = tops[i] + 0.05f; y < 0.84f; y += 0.08f)
            for (float x = x0 + 0.025f; x < x1 - 0.03f; x += 0.05f)
                c.Fill(c.Box({x, y}, {x + 0.025f, y + 0.035f}), Rgba{1, 0.85f, 0.4f, 1});
    }
    // A robot's head with its glowing eye over the skyline.
    c.Fill(c.Box({0.36f, 0.56f}, {0.64f, 0.8f}, 0.04f), Rgba{0.75f, 0.78f, 0.84f, 1});
    c.Fill(c.Box({0.4f, 0.62f}, {0.6f, 0.68f}, 0.02f), Rgba{0.2f, 0.9f, 1, 1});
    // The strip and play mark use the same coordinates as in PromoJungle, so the two pictures
    // match; keep them in step.
    c.Fill(c.Box({0.05f, 0.86f}, {0.95f, 0.97f}, 0.03f), Rgba{0, 0, 0, 0.55f});
    c.Fill(c.Polygon({{0.12f, 0.89f}, {0.2f, 0.915f}, {0.12f, 0.94f}}), kWhite);
}

// A wedge pointing out from the screen's centre toward incoming fire, in one of 16 directions:
// direction 0 points up, each next one 22.5 degrees further clockwise.
template <int kDirection>
void Threat(C& c) {
    const float a = static_cast<float>(kDirection) * 22.5f * 3.14159265f / 180.f;
    const float s = std::sin(a), k = std::cos(a);
    // Canvas points are x right, y down; the wedge is drawn pointing up and turned about the centre.
    auto turned = [&](float x, float y) {
        const float dx = x - 0.5f, dy = y - 0.5f;
        // With y down this turns clockwise. For direction 4, s = 1 and k = 0, so the tip (0.5,
        // 0.1) moves to (0.9, 0.5), pointing right.
        return P{0.5f + dx * k - dy * s, 0.5f + dx * s + dy * k};
    };
    auto wedge =
        c.Polygon({turned(0.5f, 0.1f), turned(0.88f, 0.78f), turned(0.5f, 0.58f), turned(0.12f, 0.78f)});
    c.Fill(c.Outline(wedge, 0.07f), kShade);
    c.Fill(wedge, kWhite);
}

// One output image: `name` is the file name without extension, `size` the side in pixels, and
// `draw` paints onto a transparent canvas. A plain function pointer carries no arguments, which is
// why Threat takes its direction as a template parameter.
struct Recipe {
    const char* name;
    int size;
    void (*draw)(C&);
};

const Recipe kRecipes[] = {
    {"lock", 128, Lock},
    {"play", 128, Play},
    {"tick", 128, Tick},
    {"star_on", 128, StarOn},
    {"star_off", 128, StarOff},
    {"crosshair", 128, Crosshair},
    {"gun", 128, Gun},
    {"punch", 128, Punch},
    {"run", 128, Run},
    {"pause", 128, Pause},
    {"map_player", 64, MapPlayer},
    {"map_enemy", 64, MapEnemy},
    {"transform", 128, Transform},
    {"rage", 128, Rage},
    {"swap", 128, Swap},
    {"promo_jungle", 256, PromoJungle},
    {"promo_city", 256, PromoCity},
    {"threat_0", 64, Threat<0>},
    {"threat_1", 64, Threat<1>},
    {"threat_2", 64, Threat<2>},
    {"threat_3", 64, Threat<3>},
    {"threat_4", 64, Threat<4>},
    {"threat_5", 64, Threat<5>},
    {"threat_6", 64, Threat<6>},
    {"threat_7", 64, Threat<7>},
    {"threat_8", 64, Threat<8>},
    {"threat_9", 64, Threat<9>},
    {"threat_10", 64, Threat<10>},
    {"threat_11", 64, Threat<11>},
    {"threat_12", 64, Threat<12>},
    {"threat_13", 64, Threat<13>},
    {"threat_14", 64, Threat<14>},
    {"threat_15", 64, Threat<15>},
};

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Draws the game's UI sprites into PNG files"};
    ib::tools::GeneratorOptions opt{"assets/sprites"};
    opt.AddTo(app, ".png");
    CLI11_PARSE(app, argc, argv);
    std::vector<std::filesystem::path> files;
    // Built in table order, because the drawing loop below looks up files[i] for kRecipes[i].
    for (const Recipe& r : kRecipes)
        files.push_back(std::filesystem::path(opt.out) / (std::string(r.name) + ".png"));
    if (opt.NothingToDo(files)) return 0;
    // With an error code the call does not throw; a folder that could not be created shows up as a
    // failed WritePng below.
    std::error_code ec;
    std::filesystem::create_directories(opt.out, ec);
    for (size_t i = 0; i < std::size(kRecipes); ++i) {
        const Recipe& r = kRecipes[i];
        // Every recipe needs its own blank canvas, since fills composite over what is already
        // there.
        SpriteCanvas canvas(r.size);
        r.draw(canvas);
        const auto& file = files[i];
        // The first failure ends the run; images written before it stay on disk.
        if (!canvas.WritePng(file)) {
            std::cerr << "ib_spritegen: cannot write " << file.string() << "\n";
            return 1;
        }
        if (!opt.quiet) std::cout << file.string() << "\n";
    }
    return 0;
}
