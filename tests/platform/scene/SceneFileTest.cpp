/*
 * Feeds scene and prefab JSON through the parser, the writer, the prefab loader and the scene
 * manager, and checks both what gets built and what a refusal says. The fixture gives a test its
 * own temporary asset folder and makes it the asset root, so the loaders read the files the test
 * has just written. Parsing fills a ParsedTree with entity roots and a list of pending references;
 * AdoptAll then moves the roots into the world, and its callback applies those references. The
 * table-driven refusals stop at Parse and look for file name and JSON path in the message. The
 * last tests ask for scene changes and step the world to see when, and whether, they take effect.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <thread>

#include "platform/core/Assets.h"
#include "platform/core/Layers.h"
#include "platform/core/Reflection.h"
#include "platform/scene/Prefabs.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneParser.h"
#include "platform/scene/SceneWriter.h"
#include "support/EveryFieldKind.h"
#include "support/TestWorld.h"

using namespace ib;
using namespace ib::test::fields;

namespace {

// ExpectLoaded repeats these values, so a change here needs the same change there. Level refers to
// /Enemy, which comes later in the text, so its references cannot be settled while entities are
// read in order. The other field takes a bare entity path, while target is written as an object
// that also names the component type.
const char* kScene = R"({
  "entities": [
    { "name": "Level", "tag": "GameController", "layer": "Ignore Raycast",
      "transform": { "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2] },
      "components": [ {
        "type": "Everything", "flag": true, "count": 7, "speed": 2.5, "label": "Loose",
        "size": [3, 4], "offset": [1, 0, -1], "tint": "#FF000080", "mode": "Chase",
        "other": "/Level/Spawn", "target": { "entity": "/Enemy", "component": "Target" },
        "sound": "shot.wav", "levels": [1, 2, 3], "points": ["/Level/Spawn", "/Enemy"],
        "waypoint": { "at": [5, 0, 5], "wait": 1 },
        "route": [ { "at": [1, 0, 1] }, { "at": [2, 0, 2], "wait": 0.5 } ],
        "onClick": [ { "target": "/Enemy", "component": "Target", "call": "HitBy", "arg": 3 },
                     { "target": "/Enemy", "component": "Target", "call": "Say", "arg": "hi" } ]
      } ],
      "children": [ { "name": "Spawn", "active": false } ] },
    { "name": "Enemy", "navigationStatic": true, "components": [ { "type": "Target" } ] }
  ]
})";

// GoogleTest builds a new fixture object for each test, so the world in t never carries entities
// over from an earlier test.
class SceneFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart, and the test name does
        // the same for tests within one process, so no test reads or deletes another's files.
        dir = std::filesystem::temp_directory_path() /
              ("ib-scene-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "sounds");
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "prefabs");
        // Scenes that name shot.wav are refused unless the file exists, as the missing.wav case
        // shows, so it has to be here before any Load. Four bytes are enough because these tests
        // look no further than the name.
        std::ofstream(dir / "sounds" / "shot.wav") << "RIFF";
        // Must come after t is constructed, since building a TestWorld sets the asset root as
        // well. Members are constructed before SetUp runs, so this call has the last word.
        Assets::SetRoot(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next line can load it. An existing file is truncated, which lets a test replace a prefab
    // halfway through. The folder must be one that SetUp created, because ofstream makes none.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }

    // Returns void because the ASSERT macros need that. A refused text ends only this function,
    // with the parser's message in the failure output; the calling test carries on from its next
    // line.
    void Load(const std::string& text) {
        SceneParser parser;
        ParsedTree tree;
        std::string error;
        ASSERT_TRUE(parser.Parse("test.json", text, tree, error)) << error;
        // Only the roots are moved out; the fix-ups stay in tree, which the callback reaches by
        // reference. Tree therefore has to live until AdoptAll has returned.
        t.world.AdoptAll(std::move(tree.roots), nullptr, [&] { tree.ApplyFixups(); });
    }
    std::filesystem::path dir;
    test::TestWorld t;
};

// Runs on the hand-written scene and again on the writer's output, so an expectation added here
// must hold for both. It invokes onClick and expects the hits of a single call, so it needs a
// freshly loaded world each time.
void ExpectLoaded(World& world) {
    Entity& level = *world.Find("/Level");
    auto& e = level.RequireComponent<Everything>();
    EXPECT_TRUE(e.flag);
    EXPECT_EQ(e.count, 7);
    EXPECT_FLOAT_EQ(e.speed, 2.5f);
    EXPECT_EQ(e.label, "Loose");
    EXPECT_EQ(e.size, Vec2(3, 4));
    EXPECT_EQ(e.offset, Vec3(1, 0, -1));
    // The last two digits of #FF000080 are the alpha: hex 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(e.tint.a, 128 / 255.0f, 1e-3);
    EXPECT_EQ(e.mode, Mode::Chase);
    // References are compared by address, so an equal-looking entity elsewhere would not pass.
    EXPECT_EQ(e.other.Get(), world.Find("/Level/Spawn").Get());
    EXPECT_EQ(e.target.Get(), world.Find("/Enemy")->GetComponent<Target>().Get());
    EXPECT_EQ(e.sound, "shot.wav");
    EXPECT_EQ(e.levels, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(e.points.size(), 2u);
    EXPECT_EQ(e.points[1].Get(), world.Find("/Enemy").Get());
    EXPECT_EQ(e.waypoint.at, Vec3(5, 0, 5));
    ASSERT_EQ(e.route.size(), 2u);
    EXPECT_FLOAT_EQ(e.route[1].wait, 0.5f);
    EXPECT_EQ(level.tag(), "GameController");
    // The scene gives the layer by name, and Ignore Raycast stands at index 2.
    EXPECT_EQ(level.layer(), 2);
    EXPECT_NEAR(level.transform().localEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(level.transform().localScale(), Vec3(2, 2, 2));
    EXPECT_FALSE(world.Find("/Level/Spawn")->activeSelf());
    EXPECT_TRUE(world.Find("/Enemy")->navigationStatic());
    // The event calls through to its bindings with their arguments.
    e.onClick.Invoke();
    auto& target = world.Find("/Enemy")->RequireComponent<Target>();
    EXPECT_EQ(target.hits, 3);
    EXPECT_EQ(target.lastText, "hi");
}

TEST_F(SceneFiles, EveryFieldKindLoadsAndSurvivesARoundTrip) {
    Load(kScene);
    ExpectLoaded(t.world);
    std::string written = SceneWriter::Write(t.world.roots());
    // Clearing has to come after the write, which takes the live roots as its input, and before
    // the second Load. With the first entities still in the world, Find could return them and the
    // second check would say nothing about the written text.
    t.world.Clear();
    Load(written);
    ExpectLoaded(t.world);
}

// Covers wrong types, unknown names and references that lead nowhere. The reference rows fail
// inside Parse too, before any world is involved, because a path is looked up among the entities
// of the file itself.
TEST_F(SceneFiles, MalformedFilesAreRejectedWithFileAndPath) {
    struct Case {
        const char* text;
        const char* where;  // expected in the message after the file name
    };
    // Indexes in a path count from zero and continue into nested values:
    // /entities/0/components/0/route/0/at is the at field of the first route entry in the first
    // component of the first entity.
    const Case cases[] = {
        {"{ \"entities\": [ ", "test.json: /: expected valid JSON"},
        {R"([])", "test.json: /: expected an object"},
        {R"({"entities": {}})", "test.json: /entities: expected an array"},
        {R"({"entities": [ {"name": 5} ]})", "/entities/0/name: expected a text, got an int"},
        {R"({"entities": [ {"name": "A", "colour": 1} ]})", "/entities/0/colour: unknown key"},
        {R"({"entities": [ {"components": [ {"type": "Nope"} ]} ]})",
         "/entities/0/components/0/type: unknown component type \"Nope\""},
        {R"({"entities": [ {"components": [ {"type": "Everything", "speed": "fast"} ]} ]})",
         "/entities/0/components/0/speed: expected a float, got a text"},
        {R"({"entities": [ {"components": [ {"type": "Everything", "count": 1.5} ]} ]})",
         "/entities/0/components/0/count: expected an int, got a float"},
        {R"({"entities": [ {"components": [ {"type": "Everything", "mode": "Run"} ]} ]})",
         "/entities/0/components/0/mode: expected one of Idle, Chase, Attack"},
        {R"({"entities": [ {"components": [ {"type": "Everything", "other": "/Nowhere"} ]} ]})",
         "/entities/0/components/0/other: expected an entity path in this file"},
        {R"({"entities": [ {"name": "A", "components": [ {"type": "Everything", "target": "/A"} ]} ]})",
         "/entities/0/components/0/target: expected component Target on /A"},
        {R"({"entities": [ {"components": [ {"type": "Everything", "sound": "../../etc/passwd"} ]} ]})",
         "/entities/0/components/0/sound: expected a file name inside assets/sounds"},
        {R"({"entities": [ {"components": [ {"type": "Everything", "sound": "missing.wav"} ]} ]})",
         "/entities/0/components/0/sound: expected an existing file"},
        {R"({"entities": [ {"components": [ {"type": "Everything", "route": [ {"at": [1, 2]} ]} ]} ]})",
         "/entities/0/components/0/route/0/at: expected [x, y, z]"},
        {R"({"entities": [ {"name": "A", "components": [ {"type": "Everything", "onClick": [ {"target": "/A", "component": "Target", "call": "Fly"} ]} ]} ]})",
         "/entities/0/components/0/onClick/0/call: Target has no operation \"Fly\""},
        {R"({"entities": [ {"name": "A", "components": [ {"type": "Everything", "onClick": [ {"target": "/A", "component": "Target", "call": "HitBy", "arg": "x"} ]} ]} ]})",
         "/entities/0/components/0/onClick/0/arg: expected an int"},
        {R"({"entities": [ {"name": "A", "components": [ {"type": "Everything", "onClick": [ {"target": "/A", "component": "Target", "call": "Hit"} ]} ]} ]})",
         "/entities/0/components/0/onClick/0/target: /A has no Target"},
        {R"({"entities": [ {"layer": "Nope"} ]})", "/entities/0/layer: expected a layer name"},
        {R"({"entities": [ {"prefab": "Ghost"} ]})", "/entities/0/prefab: prefab \"Ghost\" cannot be loaded"},
    };
    for (const auto& c : cases) {
        // A new parser, tree and message for each row, so nothing left by one refusal can satisfy
        // the checks of the next.
        SceneParser parser;
        ParsedTree tree;
        std::string error;
        EXPECT_FALSE(parser.Parse("test.json", c.text, tree, error)) << c.text;
        // Looked for separately because many rows give only the JSON path in where, without the
        // file name in front of it.
        EXPECT_NE(error.find("test.json: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.where), std::string::npos) << "expected \"" << c.where << "\" in: " << error;
        // A refusal must leave no roots behind, so a caller cannot adopt half a scene.
        EXPECT_TRUE(tree.roots.empty());
    }
}

// Puts inner between equal numbers of open and close: Nested("[", "", "]", 3) gives [[[]]]. With
// levels at 0 the result is inner alone.
std::string Nested(const std::string& open, const std::string& inner, const std::string& close, int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += open;
    text += inner;
    for (int i = 0; i < levels; ++i) text += close;
    return text;
}

// Takes the fields as raw JSON without braces, and they must not be empty because a comma already
// stands before them. The entity is named A so that fields can refer to /A, and their errors are
// found under /entities/0/components/0.
std::string OneComponent(const std::string& fields) {
    return R"({"entities": [ {"name": "A", "components": [ {"type": "Everything", )" + fields + "} ]} ]}";
}

// Two separate depth limits are met here. Each level of children adds an object and an array, so
// 70 levels make about 143 nested values: under the limit of 256 for the text as a whole, but over
// the limit of 64 for children. At 20000 levels the text limit is reached first, so the message
// carries the root path and a position in the text.
TEST_F(SceneFiles, HostileFilesAreRefusedWithFileAndPath) {
    struct Case {
        const char* name;
        // A std::string because some rows contain a NUL byte, where a C string would end, and
        // others are built at run time.
        std::string text;
        // The path shows how far reading got: a lone / means the text was refused as a whole, a
        // longer path means that one value in it was.
        const char* where;
    };
    // Numbers fail at different stages. 1e400 is beyond a double, so the text itself is refused,
    // while 1e39 is a valid double but beyond a float's 3.4e38, so the field is. The range must be
    // checked before narrowing: cut to 32 bits, 4294967296 would become 0 and layer 4294967297
    // would become a plausible 1. The NUL columns count from one: {"entities": []} has 16
    // characters, so the byte after it is column 17.
    const Case cases[] = {
        {"component listed twice",
         R"({"entities": [ {"name": "A", "components": [ {"type": "Everything", "points": ["/A"]},
                                                          {"type": "Everything", "points": ["/A", "/A"]} ]} ]})",
         "/entities/0/components/1/type: component \"Everything\" listed twice (first at "
         "/entities/0/components/0)"},
        {"number beyond a double", OneComponent(R"("speed": 1e400)"),
         "test.json: /: expected valid JSON at line 1"},
        {"number beyond a float", OneComponent(R"("speed": 1e39)"),
         "/entities/0/components/0/speed: expected a float"},
        {"position beyond a float", R"({"entities": [ {"transform": {"position": [0, -1e39, 0]}} ]})",
         "/entities/0/transform/position: expected a float"},
        {"int beyond 64 bits", OneComponent(R"("count": 18446744073709551615)"),
         "/entities/0/components/0/count: expected an int, 18446744073709551615 is out of range"},
        {"int beyond the field", OneComponent(R"("count": 4294967296)"),
         "/entities/0/components/0/count: expected an int that fits the field"},
        {"byte beyond the field", OneComponent(R"("small": 256)"),
         "/entities/0/components/0/small: expected an int that fits"},
        {"negative byte", OneComponent(R"("small": -1)"),
         "/entities/0/components/0/small: expected an int that fits"},
        {"64-bit int beyond 64 bits", OneComponent(R"("wide": 9223372036854775808)"),
         "/entities/0/components/0/wide: expected an int, 9223372036854775808 is out of range"},
        {"int array element beyond the field", OneComponent(R"("levels": [1, -2147483649])"),
         "/entities/0/components/0/levels/1: expected an int that fits the field"},
        {"layer that wraps into range", R"({"entities": [ {"layer": 4294967297} ]})",
         "/entities/0/layer: expected a layer in 0..31"},
        {"event argument beyond 64 bits",
         OneComponent(
             R"("onClick": [ {"target": "/A", "component": "Target", "call": "HitBy", "arg": 18446744073709551615} ])"),
         "/entities/0/components/0/onClick/0/arg: expected an int"},
        {"children nested too deep",
         R"({"entities": [ )" + Nested(R"({"name": "E", "children": [ )", "{}", "]}", 70) + "]}",
         "expected children nested at most 64 deep"},
        {"children nested 20000 deep",
         R"({"entities": [ )" + Nested(R"({"children": [ )", "{}", "]}", 20000) + "]}",
         "test.json: /: expected arrays and objects nested at most 256 deep (deeper at line 1, column"},
        {"arrays nested 100000 deep", OneComponent(R"("levels": )" + Nested("[", "", "]", 100000)),
         "test.json: /: expected arrays and objects nested at most 256 deep"},
        {"text that is not UTF-8", R"({"entities": [ {"name": "\xff\xfe"} ]})",
         "test.json: /: expected valid JSON"},
        {"bytes after a NUL", std::string(R"({"entities": []})") + '\0' + R"({"entities": [ {"name": 5} ]})",
         "test.json: /: expected valid JSON at line 1, column 17 (a NUL byte)"},
        {"a NUL in the middle", std::string(R"({"entities": [)") + '\0' + "]}",
         "test.json: /: expected valid JSON at line 1, column 15 (a NUL byte)"},
    };
    for (const auto& c : cases) {
        // Failures are labelled with the row's name rather than its text, since the deepest rows
        // run to hundreds of thousands of characters.
        SCOPED_TRACE(c.name);
        SceneParser parser;
        ParsedTree tree;
        std::string error;
        EXPECT_FALSE(parser.Parse("test.json", c.text, tree, error));
        EXPECT_NE(error.find("test.json: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.where), std::string::npos) << "expected \"" << c.where << "\" in: " << error;
        EXPECT_TRUE(tree.roots.empty());
    }
}

// The counterpart of the out-of-range rows: the limits themselves are accepted, such as 255 in
// small, where 256 and -1 are refused. A check that was off by one would fail on one side or the
// other.
TEST_F(SceneFiles, NumbersAtTheEdgesOfTheirFieldsLoad) {
    Load(OneComponent(R"("small": 255, "count": -2147483648, "wide": -9223372036854775808, "speed": -3.4e38,
                         "levels": [2147483647])"));
    auto& e = t.world.Find("/A")->RequireComponent<Everything>();
    EXPECT_EQ(e.small, 255);
    EXPECT_EQ(e.count, std::numeric_limits<int>::min());
    // The same digits without the minus sign are refused as out of range, because a signed 64-bit
    // integer reaches one further down than up.
    EXPECT_EQ(e.wide, std::numeric_limits<int64_t>::min());
    EXPECT_FLOAT_EQ(e.speed, -3.4e38f);
    EXPECT_EQ(e.levels, std::vector<int>{std::numeric_limits<int>::max()});
}

// A prefab file is held to the same limits as a scene, and its error is wrapped in that of the
// scene naming it. The message thus leads from test.json: /entities/0/prefab to the prefab's own
// file and the path or position inside it.
TEST_F(SceneFiles, HostilePrefabsAreRefusedNamingThePrefabFile) {
    Write("prefabs/Huge.json",
          R"({"entities": [ {"components": [ {"type": "Everything", "speed": 1e400} ]} ]})");
    Write("prefabs/Twice.json",
          R"({"entities": [ {"components": [ {"type": "Target"}, {"type": "Target"} ]} ]})");
    // 2000 levels of children make some 4000 nested arrays and objects, well over the 256 allowed.
    Write("prefabs/Deep.json", R"({"entities": [ )" + Nested(R"({"children": [ )", "{}", "]}", 2000) + "]}");
    const std::pair<const char*, const char*> cases[] = {
        {"Huge", "prefab \"Huge\": prefabs/Huge.json: /: expected valid JSON at line 1"},
        {"Twice", "prefabs/Twice.json: /entities/0/components/1/type: component \"Target\" listed twice"},
        {"Deep", "prefab \"Deep\": prefabs/Deep.json: /: expected arrays and objects nested at most"},
    };
    for (const auto& [name, where] : cases) {
        SCOPED_TRACE(name);
        SceneParser parser;
        ParsedTree tree;
        std::string error;
        // The pieces join into a scene such as {"entities": [ {"prefab": "Huge"} ]}, so the prefab
        // entry is the only thing that can be refused.
        EXPECT_FALSE(parser.Parse(
            "test.json", R"({"entities": [ {"prefab": ")" + std::string(name) + "\"} ]}", tree, error));
        EXPECT_NE(error.find("test.json: /entities/0/prefab: "), std::string::npos) << error;
        EXPECT_NE(error.find(where), std::string::npos) << "expected \"" << where << "\" in: " << error;
    }
}

// Every reference a component holds, by address: where fix-ups may point.
std::vector<const void*> RefAddresses(Everything& e) {
    // The addresses of points and bindings last only until their vectors grow, so collect them
    // once parsing is over and use them before anything is added.
    std::vector<const void*> out{&e.other, &e.target};
    for (auto& p : e.points) out.push_back(&p);
    for (auto& b : e.onClick.bindings) out.push_back(&b.target);
    return out;
}

// A fix-up stores the address of the reference it will fill in. The prefab brings one point and
// one binding, and the instance replaces them with four and three. Growing a vector can move its
// elements, so an address recorded for the prefab's shorter array must not remain in the list.
TEST_F(SceneFiles, PrefabOverridesWithLongerArraysAndEventsLeaveNoFixupIntoFreedStorage) {
    Write("prefabs/Enemy.json", R"({"entities": [ {"name": "Enemy",
        "components": [ {"type": "Everything", "points": ["/Enemy/Gun"],
                         "onClick": [ {"target": "/Enemy/Gun", "component": "Target", "call": "Hit"} ]} ],
        "children": [ {"name": "Gun", "components": [ {"type": "Target"} ]} ] } ]})");
    SceneParser parser;
    ParsedTree tree;
    std::string error;
    ASSERT_TRUE(parser.Parse("test.json", R"({"entities": [ {"name": "Boss", "prefab": "Enemy",
        "components": [ {"type": "Everything", "points": ["/Boss", "/Boss/Gun", "/Boss", "/Boss/Gun"],
            "onClick": [ {"target": "/Boss/Gun", "component": "Target", "call": "HitBy", "arg": 2},
                         {"target": "/Boss/Gun", "component": "Target", "call": "Hit"},
                         {"target": "/Boss/Gun", "component": "Target", "call": "Hit"} ]} ] } ]})",
                             tree, error))
        << error;
    // This reference is used again after the adoption. That works because moving the roots hands
    // over ownership and leaves the component where it is in memory.
    auto& e = tree.roots.front()->RequireComponent<Everything>();
    std::vector<const void*> live = RefAddresses(e);
    // Has to run before AdoptAll, whose callback applies the fix-ups to these addresses.
    for (const RefFixup& f : tree.fixups)
        EXPECT_NE(std::find(live.begin(), live.end(), f.field), live.end())
            << "a fix-up points outside the component";
    t.world.AdoptAll(std::move(tree.roots), nullptr, [&] { tree.ApplyFixups(); });
    Entity& boss = *t.world.Find("/Boss");
    // The instance's array replaces the prefab's; appending to it would have given five points.
    ASSERT_EQ(e.points.size(), 4u);
    EXPECT_EQ(e.points[0].Get(), &boss);
    EXPECT_EQ(e.points[3].Get(), t.world.Find("/Boss/Gun").Get());
    e.onClick.Invoke();
    // HitBy adds 2 and the two Hit calls add 1 each, making 4. Had the prefab's own Hit binding
    // survived the override, the count would be 5.
    EXPECT_EQ(boss.FindChild("Gun")->RequireComponent<Target>().hits, 4);
}

// The instance renames the prefab's root from Enemy to Boss, so a path written in the prefab as
// /Enemy/Gun has to lead to /Boss/Gun. What the instance leaves out, such as the tag, keeps the
// prefab's value.
TEST_F(SceneFiles, PrefabInstancesOverrideAndInstantiateAtAPose) {
    Write("prefabs/Enemy.json", R"({"entities": [ {"name": "Enemy", "tag": "Enemy",
        "components": [ {"type": "Everything", "count": 1, "other": "/Enemy/Gun"} ],
        "children": [ {"name": "Gun", "components": [ {"type": "Target"} ]} ] } ]})");
    Load(R"({"entities": [ {"name": "Boss", "prefab": "Enemy", "transform": {"position": [0, 0, 9]},
        "components": [ {"type": "Everything", "count": 5} ] } ]})");
    Entity& boss = *t.world.Find("/Boss");
    auto& e = boss.RequireComponent<Everything>();
    EXPECT_EQ(e.count, 5);
    EXPECT_EQ(boss.tag(), "Enemy");
    EXPECT_EQ(e.other.Get(), t.world.Find("/Boss/Gun").Get());  // internal refs follow the copy
    // A component of a type the prefab already has overrides that one in place and does not add a
    // second.
    EXPECT_EQ(boss.GetComponents<Everything>().size(), 1u);

    Entity& copy = Prefabs::Instantiate(t.world, "Enemy", {3, 0, 4}, Math::Euler(0, 180, 0));
    EXPECT_NEAR(copy.transform().position().x, 3, 1e-5);
    // Half a turn about the y axis takes the forward direction from +z to -z, hence -1.
    EXPECT_NEAR(copy.transform().forward().z, -1, 1e-5);
    // Boss is in the same world with a Gun of its own, so this shows that the copy refers to its
    // own child and not to the other instance's.
    EXPECT_EQ(copy.RequireComponent<Everything>().other.Get(), copy.FindChild("Gun").Get());
    // There is no error string to fill in here, so an unknown prefab is reported by an exception.
    EXPECT_THROW(Prefabs::Instantiate(t.world, "Nope", {}, Math::Identity()), std::runtime_error);
}

TEST_F(SceneFiles, APrefabIsReadOnceAndLaterCopiesAreBuiltFromItsParsedForm) {
    Write("prefabs/Spark.json", R"({"entities": [ {"name": "Spark",
        "components": [ {"type": "Everything", "sound": "shot.wav", "other": "/Spark/Glow"} ],
        "children": [ {"name": "Glow", "prefab": "Glow"} ] } ]})");
    Write("prefabs/Glow.json", R"({"entities": [ {"name": "Glow", "tag": "Finish"} ]})");
    // The counter runs on for the whole process, so only differences from this starting value mean
    // anything.
    const long long reads = Prefabs::FileReads();
    // Asked for with the extension here and without it below; both names must lead to the same
    // cached prefab, or the read count would rise again.
    Entity& first = Prefabs::Instantiate(t.world, "Spark.json", {}, Math::Identity());
    EXPECT_EQ(Prefabs::FileReads(), reads + 2) << "the prefab and the one it nests";

    // What is on disk now is not what the next copies are made of, nor is the sound checked again.
    Write("prefabs/Spark.json", "not json");
    Write("prefabs/Glow.json", R"({"entities": [ {"name": "Glow", "tag": "Respawn"} ]})");
    std::filesystem::remove(dir / "sounds" / "shot.wav");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Entity& copy =
            Prefabs::Instantiate(t.world, "Spark", {static_cast<float>(i), 0, 0}, Math::Identity());
        EXPECT_NE(&copy, &first);
        EXPECT_EQ(copy.name(), "Spark");
        ASSERT_TRUE(copy.FindChild("Glow"));
        EXPECT_EQ(copy.FindChild("Glow")->tag(), "Finish");
        EXPECT_EQ(copy.RequireComponent<Everything>().other.Get(), copy.FindChild("Glow").Get());
    }
    EXPECT_EQ(Prefabs::FileReads(), reads + 2);

    // With the cache dropped, the next request goes back to disk and meets the text that is not
    // JSON. That adds one read, 2 + 1 = 3, because Spark fails before its nested Glow can be
    // reached. An attempt that ends in a refusal is counted too.
    Prefabs::ForgetCached();
    EXPECT_THROW(Prefabs::Instantiate(t.world, "Spark", {}, Math::Identity()), std::runtime_error);
    EXPECT_EQ(Prefabs::FileReads(), reads + 3);
}

TEST_F(SceneFiles, TheProjectSaysWhichLayersNeverMeetAndABadPairIsRefusedNamingIt) {
    // LoadList accepts a name whose scene file does not exist: nothing writes One.json here, and
    // the valid case still loads.
    Write("scenes/list.json", R"({"scenes": ["One"]})");
    // A layer's number is its place in this array and the empty names take up places, so Player is
    // 8 and Enemy is 9.
    const std::string layers = R"("layers": ["Default", "", "", "", "", "", "", "", "Player", "Enemy"])";
    struct Case {
        const char* name;
        std::string pairs;  // the project's "ignoreLayerCollisions"
        const char* error;  // expected in the refusal, or "" when it loads
    } cases[] = {
        {"one pair", R"([["Enemy", "Enemy"]])", ""},
        {"not an array", R"("Enemy")", "project.json: /ignoreLayerCollisions: expected an array"},
        {"one name", R"([["Enemy"]])",
         "project.json: /ignoreLayerCollisions/0: expected a pair of layer names"},
        {"unknown layer", R"([["Enemy", "Ghost"]])",
         "project.json: /ignoreLayerCollisions/0: no layer is named \"Ghost\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layers::IgnoreCollision(0, 0);  // what an earlier project said is forgotten on reading this one
        Write("project.json", "{" + layers + R"(, "ignoreLayerCollisions": )" + c.pairs + "}");
        std::string error;
        const bool loaded = SceneManager::Of(t.world).LoadList(error);
        // Checked for the refused projects as well: the ignored pair set above must be gone even
        // when the new list is rejected.
        EXPECT_TRUE(Layers::Collide(0, 0));
        if (*c.error) {
            EXPECT_FALSE(loaded);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(loaded) << error;
        // Only the pair Enemy with Enemy was listed. Enemy and Player still meet, whichever of the
        // two is named first.
        EXPECT_FALSE(Layers::Collide(9, 9));
        EXPECT_TRUE(Layers::Collide(8, 9));
        EXPECT_TRUE(Layers::Collide(9, 8));
    }
    // The collision table is shared by the whole process and not held by the world, so the pair
    // set here would otherwise reach later tests.
    Layers::ResetCollisions();
}

TEST_F(SceneFiles, SceneManagerLoadsByNameAndPositionInTheBackgroundAndUnloads) {
    // Positions count from zero: One is 0, Two is 1 and Bad is 2, so the 7 requested below lies
    // outside the list.
    Write("scenes/list.json", R"({"scenes": ["One", "Two", "Bad"]})");
    Write("scenes/One.json", R"({"entities": [ {"name": "A"}, {"name": "B"} ]})");
    Write("scenes/Two.json", R"({"entities": [ {"name": "C", "components": [ {"type": "Target"} ]} ]})");
    Write("scenes/Bad.json", R"({"entities": [ {"name": 1} ]})");
    SceneManager& scenes = SceneManager::Of(t.world);
    std::string error;
    ASSERT_TRUE(scenes.LoadList(error)) << error;
    ASSERT_TRUE(scenes.LoadNow("One", error)) << error;
    // Serves as a probe: the reference turns false once its entity is destroyed, so it tells
    // whether scene One is still in place.
    Ref<Entity> a = t.world.Find("A");
    EXPECT_EQ(scenes.activeIndex(), 0);

    EXPECT_FALSE(scenes.LoadNow("Nope", error));
    EXPECT_NE(error.find("Nope"), std::string::npos);
    EXPECT_FALSE(scenes.LoadNow("Bad", error));
    EXPECT_NE(error.find("Bad.json: /entities/0/name: expected a text"), std::string::npos) << error;
    EXPECT_TRUE(a);  // a failed load changes nothing

    // At the frame's end, a failed load says so to whoever asked for it.
    std::shared_ptr<SceneLoad> change = scenes.LoadScene("Bad");
    // LoadScene only records the request. Even a scene that cannot be parsed reports nothing until
    // the frame has been stepped.
    EXPECT_FALSE(change->isDone());
    t.Step(0.25);
    ASSERT_TRUE(change->isDone());
    EXPECT_NE(change->error().find("Bad.json: /entities/0/name: expected a text"), std::string::npos)
        << change->error();
    EXPECT_TRUE(a);
    change = scenes.LoadScene(7);
    // A position outside the list fails at once, without waiting for the frame's end, and leaves
    // no change pending.
    EXPECT_TRUE(change->isDone() && change->failed());
    EXPECT_FALSE(scenes.isChangePending());

    change = scenes.LoadScene(1);  // deferred to the frame's end
    EXPECT_TRUE(a);
    t.Step(0.25);
    EXPECT_FALSE(a);
    EXPECT_EQ(Scenes::ActiveName(), "Two");
    EXPECT_TRUE(change->isDone() && !change->failed()) << change->error();

    auto load = Scenes::LoadSceneAsync("One");
    // The short sleep gives the background work time to run between frames, and the cap of 200
    // rounds turns a load that never finishes into a failed check instead of a hang.
    for (int i = 0; i < 200 && !load->isDone(); ++i) {
        float before = load->progress();
        EXPECT_LE(before, 1.0f);
        // Progress is read before isDone on purpose. If the load is still unfinished now, it was
        // unfinished when progress was taken, so the value may not exceed 0.9; full progress
        // belongs to a finished load.
        if (!load->isDone()) {
            EXPECT_LE(before, 0.9f);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        t.Step(0.25);
    }
    ASSERT_TRUE(load->isDone());
    EXPECT_FALSE(load->failed());
    EXPECT_EQ(load->progress(), 1.0f);
    EXPECT_TRUE(t.world.Find("A"));
    EXPECT_FALSE(t.world.Find("C"));
}

// Whatever mix of load kinds is requested within one frame, the last request decides the scene,
// and the loads it displaces must still finish, so that nobody waits on them forever.
TEST_F(SceneFiles, TheLastRequestedLoadWinsAndEveryLoadReportsDone) {
    Write("scenes/list.json", R"({"scenes": ["Menu", "Level", "Other"]})");
    Write("scenes/Menu.json", R"({"entities": [ {"name": "M"} ]})");
    Write("scenes/Level.json", R"({"entities": [ {"name": "L"} ]})");
    Write("scenes/Other.json", R"({"entities": [ {"name": "O"} ]})");
    enum class Kind { Background, EndOfFrame, Now };
    struct Request {
        Kind kind;
        const char* scene;
    };
    struct Case {
        const char* name;
        std::vector<Request> requests;  // all in one frame
        const char* wins;
    };
    const std::vector<Case> cases = {
        {"a second background load", {{Kind::Background, "Level"}, {Kind::Background, "Other"}}, "Other"},
        {"back tapped as the level load starts",
         {{Kind::Background, "Level"}, {Kind::EndOfFrame, "Menu"}},
         "Menu"},
        {"a load now after a background load", {{Kind::Background, "Level"}, {Kind::Now, "Other"}}, "Other"},
        {"a background load after an end-of-frame one",
         {{Kind::EndOfFrame, "Menu"}, {Kind::Background, "Level"}},
         "Level"},
        {"two end-of-frame loads", {{Kind::EndOfFrame, "Menu"}, {Kind::EndOfFrame, "Level"}}, "Level"},
        {"a load now after an end-of-frame one", {{Kind::EndOfFrame, "Menu"}, {Kind::Now, "Other"}}, "Other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own world and so its own scene manager, which keeps requests and the
        // active scene from carrying over.
        test::TestWorld w;
        Assets::SetRoot(dir);  // the fresh world points the assets at the build's copy
        SceneManager& scenes = SceneManager::Of(w.world);
        // Unlike the polling loop in the test above, this one steps a fixed amount and never
        // sleeps, so it cannot depend on how fast a background load happens to be.
        scenes.SetDeterministicLoads(true);
        std::string error;
        ASSERT_TRUE(scenes.LoadList(error)) << error;
        std::vector<std::shared_ptr<SceneLoad>> loads;
        // No step is taken between the requests, which puts them all in the same frame.
        for (const Request& r : c.requests) {
            if (r.kind == Kind::Background) loads.push_back(scenes.LoadSceneAsync(r.scene));
            if (r.kind == Kind::EndOfFrame) loads.push_back(scenes.LoadScene(r.scene));
            // LoadNow reports through its return value and gives no SceneLoad to collect, so its
            // effect shows in activeScene and in the failure of the loads it displaced.
            if (r.kind == Kind::Now) {
                ASSERT_TRUE(scenes.LoadNow(r.scene, error)) << error;
            }
        }
        w.Step(0.25, 4);
        EXPECT_EQ(scenes.activeScene(), c.wins);
        for (const auto& load : loads) {
            EXPECT_TRUE(load->isDone()) << load->scene();
            // A displaced load counts as done and failed. With Level requested in the background
            // and then Menu for the frame's end, Level's load reports failure and Menu's does not.
            EXPECT_EQ(load->failed(), load->scene() != c.wins) << load->scene() << ": " << load->error();
        }
    }
}

}  // namespace
