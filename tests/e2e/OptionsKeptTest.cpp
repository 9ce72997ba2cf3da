// Every option changed through the options screen in one run of the real game is there in the next.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

const ib::test::GameProcess kGame(IB_GAME_EXE);

// Runs one script and returns the state dumped at its end. Runs given the same folder share its
// data subfolder, which is how options pass from one to the next, while each dump is named after
// its script. Parsing does not throw: a missing or broken dump gives a discarded value, so callers
// must check is_object first.
json RunScript(const std::string& script, const fs::path& dir) {
    const fs::path dump = dir / (script + ".dump.json");
    ib::test::GameExit e = kGame.Run({"--headless", "--seed", "7", "--log-level", "error", "--input-script",
                                      std::string(IB_E2E_SCRIPTS) + "/" + script, "--dump", dump.string(),
                                      "--data-dir", (dir / "data").string()});
    EXPECT_EQ(e.code, 0) << e.errors;
    std::ifstream in(dump);
    return json::parse(in, nullptr, false);
}

TEST(OptionsKept, EveryOptionChangedOnTheScreenIsKeptForTheNextRun) {
    const fs::path dir = fs::temp_directory_path() / ("ib-e2e-options-" + std::to_string(::getpid()));
    // Options left by an earlier process with the same id would otherwise be loaded by the first
    // run.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const json first = RunScript("change-every-option.jsonl", dir);
    ASSERT_TRUE(first.is_object());
    const json& s = first["settings"];
    const std::pair<const char*, int> changed[] = {
        {"options.musicVolume", 70}, {"options.soundVolume", 90},   {"options.cameraSpeed", 125},
        {"options.invertCamera", 1}, {"options.controlsSize", 125}, {"options.controlsOpacity", 100},
        {"options.graphics", 1},     {"options.frameCap", 30},      {"options.textSize", 125},
        {"options.showFrameTime", 1}};
    // A missing key reads as -1, which no option here expects, so an option that was never saved
    // fails too.
    for (const auto& [key, value] : changed) EXPECT_EQ(s.value(key, -1), value) << key;
    EXPECT_EQ(s.value("options.key.Punch", ""), "G");

    // The next run starts from them: one more step goes on from the kept value, and G is Punch's.
    const json second = RunScript("options-kept.jsonl", dir);
    ASSERT_TRUE(second.is_object());
    const json& k = second["settings"];
    EXPECT_EQ(k.value("options.musicVolume", -1), 60) << "70 kept, one step down";
    EXPECT_EQ(k.value("options.textSize", -1), 150) << "125 kept, one step up";
    for (const auto& [key, value] : changed) {
        // The second script moved these two on, from 70 to 60 and from 125 to 150; all the others
        // must be unchanged.
        if (std::string(key) != "options.musicVolume" && std::string(key) != "options.textSize") {
            EXPECT_EQ(k.value(key, -1), value) << key;
        }
    }
    EXPECT_EQ(k.value("options.key.Punch", ""), "G");
    EXPECT_EQ(k.value("options.key.Fire", ""), "Space") << "G is Punch's, so Fire cannot have it";
    EXPECT_TRUE(second["log"].empty()) << second["log"].dump() << " (no warning: nothing fell back)";
    fs::remove_all(dir);
}

}  // namespace
