// The simulation is repeatable: a scripted play-through, headless with a fixed seed, ends in the same
// state every time, and in the state it ended in when the golden hash was taken.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/GameProcess.h"

namespace {

// The state hash at the end of walk-fight-win.jsonl (seed 7). A change to gameplay, physics or the
// scenes changes it: when the change is meant, put the hash the failure prints here.
constexpr const char* kGoldenHash = "c9a2263398c95c7c";

namespace fs = std::filesystem;
using json = nlohmann::json;

const ib::test::GameProcess kGame(IB_GAME_EXE);

// The dump of a run; `run` tells the runs apart in the temp folder.
json PlayWalkFightWin(int run) {
    fs::path dir =
        fs::temp_directory_path() / ("ib-golden-" + std::to_string(::getpid()) + "-" + std::to_string(run));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path dump = dir / "dump.json";
    ib::test::GameExit e = kGame.Run({"--headless", "--seed", "7", "--log-level", "error", "--input-script",
                                      std::string(IB_E2E_SCRIPTS) + "/walk-fight-win.jsonl", "--dump",
                                      dump.string(), "--data-dir", (dir / "data").string()});
    EXPECT_EQ(e.code, ib::kExitOk) << e.errors;
    json d = json::parse(std::ifstream(dump), nullptr, false);
    fs::remove_all(dir);
    return d;
}

TEST(Determinism, AScriptedPlayThroughEndsInTheGoldenState) {
    // The hero walks on the stick, punches, turns into the robot and shoots both robots: the level is won.
    json first = PlayWalkFightWin(1);
    ASSERT_TRUE(first.is_object());
    std::vector<std::string> events;
    for (const auto& e : first["analytics"]) events.push_back(e["event"].get<std::string>());
    EXPECT_EQ(events, (std::vector<std::string>{"Level_Start_2", "Level_Complete_2"}));
    EXPECT_TRUE(first["log"].empty()) << first["log"].dump();

    json second = PlayWalkFightWin(2);
    ASSERT_TRUE(second.is_object());
    EXPECT_EQ(second["hash"], first["hash"]) << "two equal runs ended in different states";
    EXPECT_EQ(second.dump(), first.dump());

    EXPECT_EQ(first["hash"].get<std::string>(), kGoldenHash)
        << "the play-through ended in another state: if the change is meant, set kGoldenHash in " << __FILE__
        << " to \"" << first["hash"].get<std::string>() << "\"";
}

}  // namespace
