// Runs the hostile-input corpus (tests/data/hostile) through the readers of the real game: every
// file is refused with a message naming it, or loads and plays a frame, and none takes the game down.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Assets.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/scene/SceneParser.h"
#include "platform/store/SettingsStore.h"
#include "support/TestWorld.h"

namespace ib {
namespace {
namespace fs = std::filesystem;

const fs::path kCorpus = IB_HOSTILE_DIR;
constexpr const char* kLoads = "";  // the file loads and plays a frame

// Every file of `folder`, so a new case without an expectation fails instead of going unchecked.
std::vector<std::string> Files(const fs::path& folder) {
    std::vector<std::string> names;
    // Directory order is unspecified, so the names are sorted to make each run go through the
    // cases in the same order.
    for (const auto& f : fs::directory_iterator(folder)) names.push_back(f.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Looks in one direction only, from the folder to the map. An entry marked kLoads whose file is
// gone fails later, when the parse does. list.json is exempt because it is not a case.
void ExpectEveryFileListed(const fs::path& folder, const std::map<std::string, const char*>& expected) {
    for (const auto& name : Files(folder))
        EXPECT_TRUE(expected.count(name) || name == "list.json") << name << " has no expectation";
}

TEST(HostileFiles, ScenesAreRefusedNamingTheFileOrLoadCleanly) {
    // Each value is a piece of the expected message, not the whole. Those starting with a colon
    // match right after a file name. Those naming a prefab match further on, since the message
    // opens with the scene and then names the prefab inside it. The entry for 65 nested children
    // gives only the end of a long path.
    const std::map<std::string, const char*> expected = {
        {"arrays-100000-deep.json", ": /: expected arrays and objects nested at most 256 deep"},
        {"bytes-after-a-nul.json", ": /: expected valid JSON at line 1, column 17 (a NUL byte)"},
        {"bytes-after-the-document.json", ": /: expected valid JSON at line 1"},
        {"children-1000-deep.json", ": /: expected arrays and objects nested at most 256 deep"},
        {"children-20000-deep.json", ": /: expected arrays and objects nested at most 256 deep"},
        {"children-65-deep.json", "/children/0: expected children nested at most 64 deep"},
        {"component-listed-twice.json", ": /entities/0/components/1/type: component \"Patrol\" listed twice"},
        {"event-argument-beyond-64-bits.json", ": /entities/0/components/1/onClick/0/arg: expected an int"},
        {"float-beyond-a-float.json", ": /entities/0/components/0/startingHealth: expected a float"},
        {"huge-particle-burst.json", kLoads},
        {"int-beyond-64-bits.json",
         ": /entities/0/components/0/health: expected an int, 18446744073709551615 is out of range"},
        {"int-beyond-the-field.json",
         ": /entities/0/components/0/health: expected an int that fits the field"},
        {"layer-that-wraps.json", ": /entities/0/layer: expected a layer in 0..31"},
        {"number-beyond-a-double.json", ": /: expected valid JSON at line 1, column"},
        {"position-beyond-a-float.json", ": /entities/0/transform/position: expected a float"},
        {"prefab-children-20000-deep.json",
         "prefabs/Children20000Deep.json: /: expected arrays and objects nested"},
        {"prefab-component-listed-twice.json",
         "prefabs/ComponentListedTwice.json: /entities/0/components/1/type"},
        {"prefab-number-beyond-a-double.json",
         "prefabs/NumberBeyondADouble.json: /: expected valid JSON at line 1"},
        {"prefab-override-with-longer-event.json", kLoads},
        {"prefab-that-contains-itself.json", "prefabs nested too deep"},
        {"text-not-utf8.json", ": /: expected valid JSON at line 1"},
    };
    ExpectEveryFileListed(kCorpus / "scenes", expected);
    for (const auto& [name, where] : expected) {
        SCOPED_TRACE(name);
        const std::string file = (kCorpus / "scenes" / name).string();
        Assets::SetRoot(kCorpus);  // each time: a test world points it at the game's assets
        SceneParser parser;
        ParsedTree tree;
        std::string error;
        const bool loaded = parser.ParseFile(file, tree, error);
        if (std::string(where).empty()) {
            ASSERT_TRUE(loaded) << error;
            // Built only after the parse, because creating a test world moves the asset root that
            // the parse relies on to find the corpus prefabs.
            test::TestWorld t;
            // The roots are moved into the world, while the tree stays alive in this scope to
            // apply its fixups from the callback.
            t.world.AdoptAll(std::move(tree.roots), nullptr, [&] { tree.ApplyFixups(); });
            // One long step of a quarter second, so effects such as the huge burst get to emit
            // before the particle count is checked.
            t.Step(0.25);
            EXPECT_EQ(t.Errors(), 0u);
            for (Entity* root : t.world.roots()) {
                if (auto fx = root->GetComponent<ParticleEffect>()) {
                    // The burst asked for by the file must be held to the effect's own cap. Only
                    // components on root entities are looked at, so a case that nests its effect
                    // deeper would go unchecked.
                    EXPECT_LE(fx->particleCount(), static_cast<size_t>(ParticleEffect::kMaxParticles));
                }
            }
            continue;
        }
        EXPECT_FALSE(loaded);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // starts-with test.
        EXPECT_EQ(error.rfind(file + ": ", 0), 0u) << "names the file first: " << error;
        EXPECT_NE(error.find(where), std::string::npos) << "expected \"" << where << "\" in: " << error;
    }
    // The asset root is global state, so it is pointed back at the game's assets for the tests
    // that run after this one in the same process.
    Assets::SetRoot("assets");
}

TEST(HostileFiles, AnimatorsAreRefusedNamingTheFile) {
    const std::map<std::string, const char*> expected = {
        {"float-default-beyond-a-float.json", ": /parameters/0/default: expected a number that fits a float"},
        {"int-default-beyond-an-int.json", ": /parameters/0/default: expected a whole number an int holds"},
        {"nested-100000-deep.json", ": /: expected arrays and objects nested at most 256 deep"},
        {"number-beyond-a-double.json", ": /: expected valid JSON at line 1"},
        {"state-length-beyond-a-float.json",
         ": /layers/0/states/0/length: expected a number that fits a float"},
    };
    ExpectEveryFileListed(kCorpus / "animators", expected);
    for (const auto& [name, where] : expected) {
        SCOPED_TRACE(name);
        const std::string file = (kCorpus / "animators" / name).string();
        // Animator files report failure by throwing instead of returning false. Reaching the line
        // after Load means the file was accepted, and an exception of another type is not caught
        // here and fails the test through gtest.
        try {
            AnimatorController::Load(file);
            ADD_FAILURE() << "loaded";
        } catch (const AnimatorFileError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(file + ": ", 0), 0u) << e.what();
            EXPECT_NE(std::string(e.what()).find(where), std::string::npos) << e.what();
        }
    }
}

TEST(HostileFiles, SettingsAreSetAsideNamingTheFile) {
    // The process id in the name keeps test processes running side by side from deleting each
    // other's folder.
    const fs::path dir = fs::temp_directory_path() / ("ib-hostile-" + std::to_string(::getpid()));
    // No table of expectations here: every file in the folder must end the same way, so a new case
    // is covered as soon as it is added.
    for (const auto& name : Files(kCorpus / "settings")) {
        SCOPED_TRACE(name);
        // Starts each case from an empty folder, so nothing the store wrote or set aside for the
        // previous file can affect this one.
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path file = dir / "settings.json";
        // The store works on a copy because it sets the corrupt file aside and saves in its place,
        // which would otherwise change the corpus.
        fs::copy_file(kCorpus / "settings" / name, file);
        // Must exist before the store, whose constructor reads the file and logs the warning
        // counted below.
        LogCapture cap;
        SettingsStore store(file);
        // Checked before anything is set, so the store has to fall back to no values at all and
        // not keep a part it managed to read.
        EXPECT_TRUE(store.values().empty());
        EXPECT_EQ(cap.Count(LogLevel::Warn), 1u);
        EXPECT_TRUE(cap.Contains(file.string() + " is corrupt"));
        EXPECT_TRUE(store.Flush()) << "a corrupt file is set aside, so saves go on";
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace ib
