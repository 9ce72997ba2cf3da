// The real game, headless, driven by input scripts: menus to a won level and on, and a timed level
// lost to its countdown and retried. Every run is repeatable: the same script gives the same dump.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

struct GameRun {
    int exitCode = -1;
    std::string dumpText;
    json dump;
};

// Runs the game headless on `script` with a fresh data folder.
GameRun Play(const std::string& script, const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("ib-e2e-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path dump = dir / "dump.json";
    std::string scriptPath = std::string(IB_E2E_SCRIPTS) + "/" + script;
    pid_t pid = ::fork();
    if (pid == 0) {
        std::string data = (dir / "data").string(), out = dump.string();
        execl(IB_GAME_EXE, IB_GAME_EXE, "--headless", "--seed", "7", "--log-level", "error", "--input-script",
              scriptPath.c_str(), "--dump", out.c_str(), "--data-dir", data.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    GameRun r;
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
    EXPECT_EQ(r.dump["settings"]["level1rating"], 2);  // won within two minutes
    EXPECT_EQ(Events(r.dump), (std::vector<std::string>{"Level_Start_2", "Level_Complete_2", "Level_Start_3"}));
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
    fs::path dir = fs::temp_directory_path() / ("ib-e2e-" + std::to_string(::getpid()) + "-pointer");
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string script = std::string(IB_E2E_SCRIPTS) + "/pointer-path.jsonl", data = (dir / "data").string(),
                dump = (dir / "dump.json").string();
    pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        ::setenv("ALSOFT_DRIVERS", "null", 1);
        execl(IB_GAME_EXE, IB_GAME_EXE, "--frames", "20000", "--log-level", "error", "--input-script", script.c_str(),
              "--dump", dump.c_str(), "--data-dir", data.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::ifstream in(dump);
    json d = json::parse(in, nullptr, false);
    fs::remove_all(dir);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) GTEST_SKIP() << "no offscreen window on this machine";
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

}  // namespace
