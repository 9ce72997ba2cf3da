// What lights a frame, read from scene files: presets, the sun, lamps.
#include <gtest/gtest.h>

#include <string>

#include "platform/render/Light.h"
#include "platform/render/LightingPreset.h"
#include "platform/render/SceneLighting.h"
#include "platform/scene/SceneParser.h"
#include "support/TestWorld.h"

using namespace ib;

namespace {

// A level's lighting as a scene file writes it: a sun turned down at 45 degrees, and the sky.
std::string Level(const std::string& atmosphere) {
    return R"({ "entities": [
  { "name": "Sun", "transform": { "rotation": [45, 0, 0] },
    "components": [ { "type": "Light", "intensity": 0.5, "shadowStrength": 0.4 } ] },
  { "name": "Sky", "components": [ )" +
           atmosphere + R"( ] }
] })";
}

// Parses the text, hands its entities to the world and steps once, so components have run before a
// test reads the lighting. The fixups go in as a callback that refers to the local tree, so they
// must run before this function returns. A failed ASSERT here leaves only this helper; the calling
// test goes on.
void Load(test::TestWorld& t, const std::string& text) {
    SceneParser parser;
    ParsedTree tree;
    std::string error;
    ASSERT_TRUE(parser.Parse("level.json", text, tree, error)) << error;
    t.world.AdoptAll(std::move(tree.roots), nullptr, [&] { tree.ApplyFixups(); });
    t.Step(0.02);
}

void ExpectNear(const Vec3& got, const Vec3& want, const char* what) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-4) << what << " channel " << i;
}

TEST(SceneLighting, APresetNamedInTheLevelLightsIt) {
    for (const LightingPreset& p : LightingPreset::All()) {
        SCOPED_TRACE(p.name);
        test::TestWorld t;
        // The name is spliced between two raw strings, so each preset is reached through the scene
        // parser, as a level would name it, and not set directly.
        Load(t, Level(R"({ "type": "Atmosphere", "preset": ")" + std::string(p.name) + R"(" })"));
        const SceneLighting l = SceneLighting::Of(t.world);
        ASSERT_NE(l.preset, nullptr);
        EXPECT_STREQ(l.preset, p.name);
        ExpectNear(l.color, p.sun, "sun");
        ExpectNear(l.toLight, p.ToSun(), "sun direction");
        ExpectNear(l.ambientSky, p.ambientSky, "sky ambient");
        ExpectNear(l.ambientGround, p.ambientGround, "ground ambient");
        ExpectNear(l.skyHorizon, Vec3(p.skyHorizon.r, p.skyHorizon.g, p.skyHorizon.b), "horizon");
        ExpectNear(l.fogColor, Vec3(p.fogColor.r, p.fogColor.g, p.fogColor.b), "fog");
        // Copied through without arithmetic, so it is compared as a float and not with the looser
        // tolerance of ExpectNear.
        EXPECT_FLOAT_EQ(l.fogEnd, p.fogEnd);
        EXPECT_FLOAT_EQ(l.shadowStrength, 0.4f) << "the sun's shadow settings stay";
        EXPECT_EQ(t.log.Count(LogLevel::Warn), 0u);
    }
    // The presets differ where a player sees it: night is far darker than day, dusk in between.
    const auto brightness = [](const char* name) { return glm::length(LightingPreset::Find(name)->sun); };
    // Brightness is the length of the sun's colour vector. The lambda dereferences what Find
    // returns, so it may only be given names that exist.
    EXPECT_GT(brightness("day"), brightness("dusk"));
    EXPECT_GT(brightness("dusk"), 4 * brightness("night"));
}

TEST(SceneLighting, WithoutAPresetTheSunAndSkyAreAsWritten) {
    test::TestWorld t;
    Load(t, Level(R"({ "type": "Atmosphere", "skyHorizon": "#FF0000" })"));
    const SceneLighting l = SceneLighting::Of(t.world);
    EXPECT_EQ(l.preset, nullptr);
    // The sun in Level has intensity 0.5 and no colour of its own, so each channel comes out as 1
    // × 0.5.
    ExpectNear(l.color, Vec3(0.5f), "sun");
    // Turning +z by 45 degrees about x points it down along (0, -1, 1); the direction toward the
    // light is the reverse, (0, 1, -1), normalized.
    ExpectNear(l.toLight, glm::normalize(Vec3(0, 1, -1)), "toward the sun, against its forward axis");
    ExpectNear(l.skyHorizon, Vec3(1, 0, 0), "horizon");
}

TEST(SceneLighting, AnUnknownPresetWarnsOnceAndLightsTheLevelAsDay) {
    test::TestWorld t;
    Load(t, Level(R"({ "type": "Atmosphere", "preset": "noon" })"));
    // Load has already stepped once. Stepping on gives a warning raised on each frame the chance
    // to push the count past 1.
    t.Step(0.02, 3);
    const SceneLighting l = SceneLighting::Of(t.world);
    EXPECT_EQ(t.log.Count(LogLevel::Warn), 1u);
    EXPECT_TRUE(t.log.Contains("/Sky: Atmosphere: no lighting preset \"noon\""));
    ASSERT_NE(l.preset, nullptr);
    // The lighting reports the preset actually used, not the unknown name written in the level.
    EXPECT_STREQ(l.preset, "day");
    ExpectNear(l.color, LightingPreset::Find("day")->sun, "sun");
}

TEST(SceneLighting, TheLampsNearestTheEyeLightTheView) {
    test::TestWorld t;
    std::string lamps;
    // Eight lamps along +x, 5 m apart, range 4; one more far off but reaching 100 m.
    for (int i = 0; i < 8; ++i)
        lamps += R"({ "name": "Lamp)" + std::to_string(i) + R"(", "transform": { "position": [)" +
                 std::to_string(i * 5) + R"(, 3, 0] }, "components": [ { "type": "Light", "kind": "point",
                   "color": "#FFFFFF", "intensity": )" +
                 std::to_string(i + 1) + R"(, "range": 4 } ] },)";
    // Each lamp entry ends in a comma, which is valid JSON only because Beacon follows the list.
    // Off shares its place and range with Lamp4, so a selection that ignored intensity would pick
    // it up.
    Load(t, R"({ "entities": [ )" + lamps + R"(
      { "name": "Beacon", "transform": { "position": [500, 3, 0] },
        "components": [ { "type": "Light", "kind": "point", "intensity": 9, "range": 480 } ] },
      { "name": "Off", "transform": { "position": [20, 3, 0] },
        "components": [ { "type": "Light", "kind": "point", "intensity": 0, "range": 4 } ] }
    ] })");
    std::array<SceneLighting::PointLight, SceneLighting::kMaxPointLights> got{};
    // Lights rank by distance less range, from an eye at (21, 0, 0) with the lamps 3 up. The
    // beacon scores about 479.01 - 480 = -0.99, x 20 scores 3.16 - 4 = -0.84, x 25 scores 5 - 4 =
    // 1 and x 15 scores 6.71 - 4 = 2.71. The next, x 30, scores 5.49 and is left out. A positive
    // score means the light does not reach the eye, yet it may still be chosen.
    ASSERT_EQ(SceneLighting::NearestPointLights(t.world, {21, 0, 0}, got), 4);
    // Nearest light first, less its reach: the beacon (479 m off, reaching 480), then the lamps at
    // x 20, 25 and 15; the lamp switched off is none of them.
    struct Want {
        float x, intensity;
    };
    // Lamp i stands at x = 5i with intensity i + 1, so x 20 is lamp 4 with intensity 5. The
    // differing intensities show that colour and position come from the same lamp.
    const Want want[] = {{500, 9}, {20, 5}, {25, 6}, {15, 4}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(got[i].position.x, want[i].x);
        // The colour arrives already multiplied by the intensity: white at intensity 5 gives 5 in
        // the red channel.
        EXPECT_NEAR(got[i].color.x, want[i].intensity, 1e-4);
    }
}

}  // namespace
