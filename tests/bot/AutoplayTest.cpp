// The autoplayer wins every level through the player's own controls, headless with a fixed seed, and
// each run ends in its golden state: a change to gameplay shows as a deliberate update of the hashes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

constexpr int kSeed = 1;

// The state hash at the end of the autoplayer's run of each level (seed 1), levels 1 to 12. When a
// change to gameplay, physics or the scenes is meant, put the hash the failure prints here.
constexpr const char* kGoldenHashes[] = {
    "aa004b24e8cf0277", "7a9a01e57302a773", "375a40444b23bb6e", "af613217f4d6a8c1",
    "f25317f5fd667f40", "24804662ad9e3205", "6a839a45e9dee605", "7a3d7a8851a7406e",
    "08be8317476b758d", "b0a802bb37293ff6", "a4712fae4cda2116", "a500b7ffaa02f77a",
};
constexpr int kLevels = static_cast<int>(std::size(kGoldenHashes));

const ib::test::GameProcess kGame(IB_GAME_EXE);

struct BotRun {
    ib::test::GameExit exit;
    std::string dumpText;
    json dump;
};

BotRun PlayLevel(int level, int run) {
    fs::path dir = fs::temp_directory_path() / ("ib-bot-" + std::to_string(::getpid()) + "-" +
                                                std::to_string(level) + "-" + std::to_string(run));
    fs::remove_all(dir);
    fs::create_directories(dir);
    BotRun r;
    r.exit = kGame.Run({"--headless", "--autoplay", "--level", std::to_string(level), "--seed",
                        std::to_string(kSeed), "--log-level", "error", "--dump", (dir / "dump.json").string(),
                        "--data-dir", (dir / "data").string()});
    std::ifstream in(dir / "dump.json");
    std::stringstream ss;
    ss << in.rdbuf();
    r.dumpText = ss.str();
    r.dump = json::parse(r.dumpText, nullptr, false);
    fs::remove_all(dir);
    return r;
}

class Autoplay : public testing::TestWithParam<int> {};

TEST_P(Autoplay, WinsTheLevelInItsGoldenState) {
    const int level = GetParam();
    BotRun r = PlayLevel(level, 1);
    // "autoplay: level N won in T s, health H, stars S", for whoever reads the test's output.
    std::printf("%s", r.exit.output.c_str());
    ASSERT_EQ(r.exit.code, ib::kExitOk) << r.exit.output << r.exit.errors;
    EXPECT_NE(r.exit.output.find("level " + std::to_string(level) + " won"), std::string::npos)
        << r.exit.output;
    ASSERT_FALSE(r.dump.is_discarded()) << r.dumpText;
    const std::string complete = "Level_Complete_" + std::to_string(level);
    bool won = false;
    for (const auto& e : r.dump["analytics"]) won |= e["event"] == complete;
    EXPECT_TRUE(won) << r.dump["analytics"].dump();
    // No warning or error but the diagnostic line a soldier writes when a punch knocks it down.
    for (const auto& line : r.dump["log"])
        EXPECT_EQ(line.value("text", ""), "hideeee") << r.dump["log"].dump();

    BotRun again = PlayLevel(level, 2);
    EXPECT_EQ(again.dumpText, r.dumpText) << "two runs with seed " << kSeed << " ended apart";

    EXPECT_EQ(r.dump["hash"].get<std::string>(), kGoldenHashes[level - 1])
        << "level " << level << " ended in another state: if the change is meant, set its entry in "
        << "kGoldenHashes in " << __FILE__ << " to \"" << r.dump["hash"].get<std::string>() << "\"";
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, Autoplay, testing::Range(1, kLevels + 1),
                         [](const testing::TestParamInfo<int>& p) {
                             return "Level" + std::to_string(p.param);
                         });

// The soldiers' guns set to hit twice as hard (in a copy of the assets): the autoplayer has to
// turn into the gorilla and rage when hurt to win the last level.
TEST(AutoplayUnderHeavyFire, RagesWhenHurtAndStillWins) {
    const fs::path dir = fs::temp_directory_path() / ("ib-bot-fire-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path assets = dir / "assets";
    fs::copy(IB_BUILD_ASSETS_DIR, assets, fs::copy_options::recursive);
    const fs::path scene = assets / "scenes" / "GamePlay.json";
    json level = json::parse(std::ifstream(scene), nullptr, false);
    ASSERT_TRUE(level.is_object());
    int guns = 0;
    std::function<void(json&)> harden = [&](json& entity) {
        if (entity.contains("components"))
            for (json& c : entity["components"])
                if (c["type"] == "GunScript") {
                    c["Damage"] = 2 * c.value("Damage", 1.0);
                    ++guns;
                }
        if (entity.contains("children"))
            for (json& child : entity["children"]) harden(child);
    };
    for (json& e : level["entities"]) harden(e);
    ASSERT_GT(guns, 0);
    std::ofstream(scene) << level.dump();

    ib::test::GameExit r =
        kGame.Run({"--headless", "--autoplay", "--level", "12", "--seed", "1", "--log-level", "error",
                   "--assets", assets.string(), "--data-dir", (dir / "data").string()});
    std::printf("%s", r.output.c_str());
    EXPECT_EQ(r.code, ib::kExitOk) << r.errors;
    EXPECT_NE(r.output.find("level 12 won"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("raged 0"), std::string::npos) << "never raged under fire: " << r.output;
    fs::remove_all(dir);
}

// The autoplayer acts only through the player's input: its recorded run, replayed as an input script
// without it, ends in the same state.
TEST(AutoplayRecording, ReplaysWithoutTheAutoplayerToTheSameState) {
    const fs::path dir = fs::temp_directory_path() / ("ib-bot-record-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string recording = (dir / "run.jsonl").string();
    ib::test::GameExit played = kGame.Run(
        {"--headless", "--autoplay", "--level", "8", "--seed", "3", "--log-level", "error", "--record",
         recording, "--dump", (dir / "played.json").string(), "--data-dir", (dir / "a").string()});
    ASSERT_EQ(played.code, ib::kExitOk) << played.output << played.errors;
    ib::test::GameExit replayed =
        kGame.Run({"--headless", "--input-script", recording, "--log-level", "error", "--dump",
                   (dir / "replayed.json").string(), "--data-dir", (dir / "b").string()});
    ASSERT_EQ(replayed.code, ib::kExitOk) << replayed.errors;
    json a = json::parse(std::ifstream(dir / "played.json"), nullptr, false);
    json b = json::parse(std::ifstream(dir / "replayed.json"), nullptr, false);
    ASSERT_TRUE(a.is_object() && b.is_object());
    EXPECT_EQ(b["analytics"], a["analytics"]);
    EXPECT_EQ(b["hash"], a["hash"]);
    fs::remove_all(dir);
}

}  // namespace
