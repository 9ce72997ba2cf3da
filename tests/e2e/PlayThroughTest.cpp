// The real game, headless, driven by input scripts: menus to a won level and on, and a timed level
// lost to its countdown and retried. Every run is repeatable: the same script gives the same dump.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using ib::test::GameExit;
using ib::test::GameProcess;

const GameProcess kGame(IB_GAME_EXE);

struct GameRun {
    int exitCode = -1;
    std::string errors;  // the game's stderr
    std::string dumpText;
    json dump;
};

// Runs the game on `script` with a fresh data folder: headless with a fixed seed, or in an offscreen
// window (with `extra` flags such as --frames).
GameRun Play(const std::string& script, const std::string& name, bool windowed = false,
             std::vector<std::string> extra = {}) {
    fs::path dir = fs::temp_directory_path() / ("ib-e2e-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path dump = dir / "dump.json";
    std::vector<std::string> args{
        "--log-level",    "error",
        "--input-script", (script.starts_with("/") ? script : std::string(IB_E2E_SCRIPTS) + "/" + script),
        "--dump",         dump.string(),
        "--data-dir",     (dir / "data").string()};
    if (!windowed) args.insert(args.end(), {"--headless", "--seed", "7"});
    args.insert(args.end(), extra.begin(), extra.end());
    GameExit e = windowed ? kGame.RunInWindow(args, {{"ALSOFT_DRIVERS", "null"}}) : kGame.Run(args);
    GameRun r;
    r.exitCode = e.code;
    r.errors = e.errors;
    std::ifstream in(dump);
    std::stringstream ss;
    ss << in.rdbuf();
    r.dumpText = ss.str();
    r.dump = json::parse(r.dumpText, nullptr, false);
    fs::remove_all(dir);
    return r;
}

std::vector<std::string> Events(const json& dump) {
    std::vector<std::string> names;
    for (const auto& e : dump["analytics"]) names.push_back(e["event"].get<std::string>());
    return names;
}

TEST(PlayThrough, MenusToAWonLevelAndOnToTheNext) {
    GameRun r = Play("win-level-2.jsonl", "win");
    ASSERT_EQ(r.exitCode, 0);
    ASSERT_FALSE(r.dump.is_discarded()) << r.dumpText;
    EXPECT_EQ(r.dump["scene"], "GamePlay");
    EXPECT_EQ(r.dump["settings"]["level"], 10);        // the level selection opens ten levels
    EXPECT_EQ(r.dump["settings"]["level1rating"], 3);  // won within two minutes: every star
    EXPECT_EQ(Events(r.dump),
              (std::vector<std::string>{"Level_Start_2", "Level_Complete_2", "Level_Start_3"}));
    EXPECT_TRUE(r.dump["ui"]["/UI/InstructionPanel"]);  // level 3 waits behind its instruction
    EXPECT_FALSE(r.dump["ui"]["/UI/LevelComplete"]);
    EXPECT_TRUE(r.dump["log"].empty()) << r.dump["log"].dump();

    GameRun again = Play("win-level-2.jsonl", "win-again");
    EXPECT_EQ(again.dumpText, r.dumpText);
}

TEST(PlayThrough, ALevelWonByShootingItsRobots) {
    // The hero turns into the robot and holds fire: auto-aim turns it to each robot in turn, and the
    // second robot going down completes the level.
    GameRun r = Play("win-by-fighting.jsonl", "fight");
    ASSERT_EQ(r.exitCode, 0);
    ASSERT_FALSE(r.dump.is_discarded()) << r.dumpText;
    EXPECT_EQ(Events(r.dump), (std::vector<std::string>{"Level_Start_2", "Level_Complete_2"}));
    EXPECT_TRUE(r.dump["ui"]["/UI/LevelComplete"]);
    EXPECT_TRUE(r.dump["log"].empty()) << r.dump["log"].dump();
}

struct VehicleRun {
    const char* script;
    int level;
};

class VehicleLevelPlayThrough : public ::testing::TestWithParam<VehicleRun> {};

TEST_P(VehicleLevelPlayThrough, IsWonByFlyingOrRidingTheCourse) {
    // The stick, the thrust button and nothing else: no tester's K key in the script.
    const std::string path = std::string(IB_E2E_SCRIPTS) + "/" + GetParam().script;
    std::ifstream in(path);
    std::stringstream script;
    script << in.rdbuf();
    ASSERT_FALSE(script.str().empty()) << path;
    EXPECT_EQ(script.str().find("\"key\""), std::string::npos);

    GameRun r = Play(GetParam().script, "vehicle-" + std::to_string(GetParam().level));
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    ASSERT_FALSE(r.dump.is_discarded()) << r.dumpText;
    const std::string n = std::to_string(GetParam().level);
    EXPECT_EQ(Events(r.dump), (std::vector<std::string>{"Level_Start_" + n, "Level_Complete_" + n}));
    EXPECT_TRUE(r.dump["ui"]["/UI/LevelComplete"]);
    EXPECT_TRUE(r.dump["log"].empty()) << r.dump["log"].dump();
}

INSTANTIATE_TEST_SUITE_P(Courses, VehicleLevelPlayThrough,
                         ::testing::Values(VehicleRun{"fly-level-6.jsonl", 6},
                                           VehicleRun{"ride-level-9.jsonl", 9}),
                         [](const auto& run) {
                             return std::string("Level") + std::to_string(run.param.level);
                         });

TEST(PlayThrough, ATimedLevelLostToItsCountdownAndRetried) {
    GameRun r = Play("lose-timed-level.jsonl", "lose");
    ASSERT_EQ(r.exitCode, 0);
    ASSERT_FALSE(r.dump.is_discarded()) << r.dumpText;
    EXPECT_EQ(Events(r.dump), (std::vector<std::string>{"Level_Start_3", "Level_Fail_3", "Level_Start_3"}));
    EXPECT_FALSE(r.dump["settings"].contains("level2rating"));
    EXPECT_FALSE(r.dump["ui"]["/UI/LevelFailed"]);
    EXPECT_TRUE(r.dump["ui"]["/UI/InstructionPanel"]);
}

TEST(PlayThrough, PointerClicksInAWindowLeadToALevelAndAFight) {
    // The screens clicked at their buttons' places, as a person would, in an offscreen window; then
    // the hero walks, punches, turns into the robot and fires.
    if (!kGame.WindowOpens()) GTEST_SKIP() << "no display or OpenGL for an offscreen window on this machine";
    GameRun r = Play("pointer-path.jsonl", "pointer", true, {"--frames", "20000"});
    ASSERT_EQ(r.exitCode, ib::kExitOk) << r.errors;
    const json& d = r.dump;
    ASSERT_FALSE(d.is_discarded());
    EXPECT_EQ(d["scene"], "GamePlay");
    EXPECT_EQ(Events(d), std::vector<std::string>{"Level_Start_2"});
    EXPECT_FALSE(d["ui"]["/UI/InstructionPanel"]);  // closed with its button
    // The transform button turned the gorilla into the robot, and holding the fire button shot the
    // robot enemy that auto-aim picked (a punch costs 5, a shot 10).
    EXPECT_TRUE(d["ui"]["/UI/Controls/RobotControls"]);
    EXPECT_FALSE(d["ui"]["/UI/Controls/GorillaControls"]);
    EXPECT_LE(d["sliders"]["/UI/Hud/EnemyHealthBar"].get<double>(), 85);  // more than the punch alone
}

TEST(PlayThrough, AScriptDragsTheOnScreenStickAndTheHeroWalks) {
    // The finger goes down on the stick's half of the screen and moves 90 pixels up (y is up): a full
    // push forward for two seconds. The same script without the move leaves the hero where it stood.
    GameRun walked = Play("stick-walk.jsonl", "stick");
    ASSERT_EQ(walked.exitCode, ib::kExitOk) << walked.errors;
    fs::path still =
        fs::temp_directory_path() / ("ib-e2e-" + std::to_string(::getpid()) + "-stick-still.jsonl");
    {
        std::ifstream in(std::string(IB_E2E_SCRIPTS) + "/stick-walk.jsonl");
        std::ofstream out(still);
        for (std::string line; std::getline(in, line);)
            if (line.find("pointer_move") == std::string::npos) out << line << "\n";
    }
    GameRun stood = Play(still.string(), "stick-still");
    fs::remove(still);
    ASSERT_EQ(stood.exitCode, ib::kExitOk) << stood.errors;
    const json& from = stood.dump["players"]["/Player/Gorilla"];
    const json& to = walked.dump["players"]["/Player/Gorilla"];
    ASSERT_TRUE(from.is_array() && to.is_array()) << walked.dumpText;
    double dx = to[0].get<double>() - from[0].get<double>(), dz = to[2].get<double>() - from[2].get<double>();
    EXPECT_GT(std::hypot(dx, dz), 2.0) << "from " << from << " to " << to;
}

}  // namespace
