// The player's aircraft and motorbike: machined, their moving parts (propeller, wheels, handlebar)
// on joints of their own so clips and game code can turn them.
#include <string>

#include "Cast.h"
#include "ClipKeyer.h"
#include "HardSurface.h"

namespace ib::models {

namespace {

enum Slot { kPaint, kTrim, kDark, kGlass, kMetal, kLight };

const glm::quat kFlat = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));      // outline x-y -> x-z
const glm::quat kUpright = glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0));  // outline x-y -> z-y

Material Paint(const char* name, float metallic, float roughness) {
    Material m;
    m.name = name;
    m.metallic = metallic;
    m.roughness = roughness;
    return m;
}

ModelAsset Assemble(const char* name, const Skeleton& sk, const HardSurface& body, const HardSurface& glow,
                    const Palette& palette, std::vector<AnimationClip> clips) {
    ModelAsset asset;
    asset.name = name;
    asset.parts.push_back({body.Build(palette), Paint("paint", 0.3f, 0.5f)});
    Material light = Paint("light", 0, 0.5f);
    light.emissive = glm::vec3(palette[kLight]);
    asset.parts.push_back({glow.Build(palette), light});
    asset.skeleton = sk;
    asset.clips = std::move(clips);
    return asset;
}

}  // namespace

ModelAsset Cast::Aircraft() {
    // A stubby propeller plane, nose along +z: a fat lathed fuselage, straight wings with bright
    // tips, a tall fin, a spinner with two blades. Deep blue with white trim, so it stands out
    // from the sand and the sandstone it flies over (the chase camera sees its back and top), and
    // glowing wing tips and a tail light that read even small.
    Skeleton sk;
    int body = sk.Add("body", -1, {0, 0, 0});
    int prop = sk.Add("propeller", body, {0, 0, 1.62f});
    HardSurface s, glow;
    s.Lathe({{0, 0}, {0.1f, 0.05f}, {0.28f, 1.4f}, {0.38f, 2.4f}, {0.36f, 3.2f}, {0.28f, 3.6f}, {0, 3.62f}},
            {0, 0, -2.0f}, {0, 0, 1}, 14, kPaint, body);
    s.Extrude({{-3.1f, -0.2f}, {3.1f, -0.2f}, {3.1f, 0.25f}, {0.3f, 0.75f}, {-0.3f, 0.75f}, {-3.1f, 0.25f}},
              0.12f, {0, -0.12f, 0.3f}, kFlat, kPaint, body);
    for (float x : {-1.0f, 1.0f})
        s.Box({2.85f * x, -0.12f, 0.32f}, {0.27f, 0.07f, 0.25f}, 0.02f, kTrim, body);
    s.Extrude({{-0.8f, -0.15f}, {0.8f, -0.15f}, {0.6f, 0.2f}, {-0.6f, 0.2f}}, 0.08f, {0, 0.05f, -1.75f},
              kFlat, kPaint, body);
    s.Extrude({{0, 0}, {0.55f, 0}, {0.3f, 0.7f}, {0.05f, 0.7f}}, 0.06f, {0, 0.1f, -1.95f}, kUpright, kTrim,
              body);
    // White bands round the fuselage behind the cockpit and across the tailplane's tips.
    s.Lathe({{0.31f, 0}, {0.33f, 0.12f}, {0.31f, 0.24f}}, {0, 0, -0.7f}, {0, 0, 1}, 14, kTrim, body);
    for (float x : {-1.0f, 1.0f})
        s.Box({0.72f * x, 0.05f, -1.72f}, {0.1f, 0.05f, 0.16f}, 0.015f, kTrim, body);
    s.Box({0, 0.34f, 0.35f}, {0.2f, 0.14f, 0.42f}, 0.08f, kGlass, body);
    for (float x : {-1.0f, 1.0f}) {
        s.Cylinder({0.55f * x, -0.15f, 0.6f}, {0.7f * x, -0.75f, 0.65f}, 0.03f, 6, 0, kMetal, body);
        s.Cylinder({0.65f * x, -0.78f, 0.65f}, {0.8f * x, -0.78f, 0.65f}, 0.14f, 12, 0.02f, kDark, body);
    }
    s.Lathe({{0, 0}, {0.16f, 0}, {0.12f, 0.15f}, {0, 0.3f}}, {0, 0, 1.6f}, {0, 0, 1}, 12, kTrim, prop);
    s.Box({0, 0, 1.7f}, {0.07f, 1.0f, 0.025f}, 0.02f, kDark, prop);
    glow.Cylinder({3.1f, -0.12f, 0.3f}, {3.2f, -0.12f, 0.3f}, 0.09f, 8, 0, kLight, body);
    glow.Cylinder({-3.2f, -0.12f, 0.3f}, {-3.1f, -0.12f, 0.3f}, 0.09f, 8, 0, kLight, body);
    glow.Box({0, 0.82f, -1.7f}, {0.05f, 0.05f, 0.08f}, 0.02f, kLight, body);   // atop the fin
    glow.Cylinder({0, 0, -2.06f}, {0, 0, -1.99f}, 0.07f, 8, 0, kLight, body);  // the tail cone's light

    ClipKeyer keyer(sk);
    auto spin = keyer.Key("spin", 0.15f, 7, [](float p, ClipKeyer::Pose& pose) {
        pose.Turn("propeller", {0, 0, -360.0f * p});
    });
    // Linear colours: paint, trim, dark, glass, metal, lights.
    const Palette palette{{0.015f, 0.07f, 0.42f, 1}, {0.9f, 0.9f, 0.86f, 1}, {0.03f, 0.03f, 0.035f, 1},
                          {0.25f, 0.6f, 0.8f, 1},    {0.4f, 0.4f, 0.42f, 1}, {1.0f, 0.25f, 0.05f, 1}};
    return Assemble("aircraft", sk, s, glow, palette, {spin});
}

ModelAsset Cast::Motorbike() {
    // A dirt bike along +z: big knobbly wheels, a raised front fender, a tank and a long seat; the
    // front wheel turns with the handlebar, whose joint sits on the steering head.
    Skeleton sk;
    const float r = 0.34f;
    const glm::vec3 head(0, 0.95f, 0.55f), front(0, r, 0.8f), back(0, r, -0.72f);
    int frame = sk.Add("body", -1, {0, 0, 0});
    int bars = sk.Add("handlebar", frame, head);
    int wheelFront = sk.Add("wheel_front", bars, front);
    int wheelBack = sk.Add("wheel_back", frame, back);
    HardSurface s, glow;
    for (const auto& [centre, joint] : {std::pair{front, wheelFront}, std::pair{back, wheelBack}}) {
        s.Cylinder(centre - glm::vec3(0.07f, 0, 0), centre + glm::vec3(0.07f, 0, 0), r, 16, 0.04f, kDark,
                   joint);
        s.Cylinder(centre - glm::vec3(0.08f, 0, 0), centre + glm::vec3(0.08f, 0, 0), 0.12f, 10, 0.02f, kMetal,
                   joint);
        s.Box(centre, {0.075f, r * 0.8f, 0.02f}, 0.005f, kMetal, joint);  // spokes show the wheel turning
    }
    for (float x : {-1.0f, 1.0f})
        s.Cylinder(head + glm::vec3(0.09f * x, 0, 0), front + glm::vec3(0.09f * x, 0, 0), 0.025f, 6, 0,
                   kMetal, bars);
    s.Cylinder(head + glm::vec3(-0.36f, 0.12f, -0.05f), head + glm::vec3(0.36f, 0.12f, -0.05f), 0.018f, 6, 0,
               kDark, bars);
    s.Box(head + glm::vec3(0, -0.02f, 0.1f), {0.12f, 0.1f, 0.06f}, 0.03f, kPaint, bars);
    s.Box(front + glm::vec3(0, r + 0.08f, 0.05f), {0.08f, 0.02f, 0.25f}, 0.01f, kPaint, bars);
    glow.Cylinder(head + glm::vec3(0, -0.02f, 0.16f), head + glm::vec3(0, -0.02f, 0.19f), 0.07f, 10, 0.01f,
                  kLight, bars);
    s.Box({0, 0.78f, 0.18f}, {0.15f, 0.11f, 0.26f}, 0.06f, kPaint, frame);  // tank
    s.Box({0, 0.82f, -0.38f}, {0.12f, 0.05f, 0.38f}, 0.03f, kDark, frame);  // seat
    s.Box({0, 0.5f, 0.02f}, {0.13f, 0.15f, 0.2f}, 0.04f, kMetal, frame);    // engine
    s.Box({0, 0.66f, -0.82f}, {0.1f, 0.03f, 0.25f}, 0.01f, kPaint, frame);  // rear fender
    s.Extrude({{0.55f, 0.95f}, {0.62f, 0.88f}, {0.05f, 0.38f}, {-0.72f, 0.42f}, {-0.72f, 0.5f}, {0.0f, 0.5f}},
              0.05f, {0, 0, 0}, kUpright, kTrim, frame);
    s.Cylinder({0.14f, 0.4f, 0.05f}, {0.16f, 0.62f, -0.85f}, 0.04f, 8, 0, kMetal, frame);  // exhaust

    ClipKeyer keyer(sk);
    auto drive = keyer.Key("drive", 0.5f, 7, [](float p, ClipKeyer::Pose& pose) {
        pose.Turn("wheel_front", {360.0f * p, 0, 0});
        pose.Turn("wheel_back", {360.0f * p, 0, 0});
    });
    const Palette palette{{0.1f, 0.45f, 0.05f, 1}, {0.6f, 0.6f, 0.62f, 1},   {0.03f, 0.03f, 0.03f, 1},
                          {0.1f, 0.2f, 0.3f, 1},   {0.35f, 0.35f, 0.37f, 1}, {1.0f, 0.95f, 0.7f, 1}};
    return Assemble("motorbike", sk, s, glow, palette, {drive});
}

}  // namespace ib::models
