// What a player does in a window, recorded with --record, replays headless on the recorded steps to
// the same state: a fault met while playing can be sent in as a file and played again exactly.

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

json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in, nullptr, false);
}

TEST(RecordReplay, AWindowedRunRecordedReplaysHeadlessToTheSameState) {
    if (!kGame.WindowOpens()) GTEST_SKIP() << "no display or OpenGL for an offscreen window on this machine";
    const fs::path dir = fs::temp_directory_path() / ("ib-record-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path recording = dir / "played.jsonl";
    // No --seed: the recording keeps the one the run drew.
    ib::test::GameExit played = kGame.RunInWindow(
        {"--log-level", "error", "--input-script", std::string(IB_E2E_SCRIPTS) + "/record-in-window.jsonl",
         "--record", recording.string(), "--dump", (dir / "played.json").string(), "--data-dir",
         (dir / "played").string()},
        {{"ALSOFT_DRIVERS", "null"}});
    ASSERT_EQ(played.code, ib::kExitOk) << played.errors;

    ib::test::GameExit replayed =
        kGame.Run({"--headless", "--log-level", "error", "--input-script", recording.string(), "--dump",
                   (dir / "replayed.json").string(), "--data-dir", (dir / "replayed").string()});
    ASSERT_EQ(replayed.code, ib::kExitOk) << replayed.errors;

    json a = ReadJson(dir / "played.json"), b = ReadJson(dir / "replayed.json");
    ASSERT_TRUE(a.is_object() && b.is_object());
    EXPECT_EQ(a["scene"], "GamePlay");  // the run went through the menus into the level
    EXPECT_GT(a["frames"].get<int64_t>(), 60);
    EXPECT_EQ(b["frames"], a["frames"]);
    EXPECT_EQ(b["gameTime"], a["gameTime"]);
    EXPECT_EQ(b["players"], a["players"]);
    EXPECT_EQ(b["analytics"], a["analytics"]);
    EXPECT_EQ(b["hash"], a["hash"]) << "the replay ended in another state than the recorded run";
    fs::remove_all(dir);
}

}  // namespace
