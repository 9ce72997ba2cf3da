// The executable's command line as a user meets it: the help names what a player and a script need,
// every refusal says why and exits with the code that tells its kind.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GameProcess.h"

namespace {

using ib::test::GameExit;
using ib::test::GameProcess;

// One runner serves all tests here; each Run or RunInWindow call returns the exit code and the
// captured output of that run.
const GameProcess kGame(IB_GAME_EXE);

TEST(CommandLine, HelpNamesTheKeysScenesScriptActionsAndExitCodes) {
    GameExit r = kGame.Run({"--help"});
    // A failed start ends the test here, so that it does not also report every text below as
    // missing.
    ASSERT_EQ(r.code, ib::kExitOk) << r.errors;
    // Each text is searched for on its own, in any order, so one run reports all that are missing
    // and the layout of the help stays free to change.
    for (const char* text :
         {"Scenes: Entry, MainMenu, LevelSelect, GamePlay", "F punches", "Escape pauses in a level",
          "pointer_move {x, y, pointer}", "wait_scene {scene, timeout}", "bottom-left corner, y up",
          "SDL_VIDEODRIVER=offscreen", "3 an input-script step failed", "4 no display"})
        EXPECT_NE(r.output.find(text), std::string::npos) << "missing \"" << text << "\" in\n" << r.output;
}

// The start-up benchmark times the game to this line on its debug log: once, after the first frame
// (presented, in a window).
TEST(CommandLine, TheDebugLogNotesTheFirstFrameOnce) {
    // The two modes word the line differently, so a case pairs the mode with the text expected
    // from it.
    struct Case {
        bool window;
        const char* line;
    };
    for (const Case& c : {Case{false, "first frame done"}, Case{true, "first frame presented"}}) {
        SCOPED_TRACE(c.line);
        // Skips just this case, where GTEST_SKIP would mark the whole test as skipped although the
        // headless half has passed.
        if (c.window && !kGame.WindowOpens()) continue;  // no GL here: the headless case still ran
        const std::vector<std::string> args{"--frames", "3", "--log-level", "debug"};
        // The null driver lets OpenAL Soft run without a sound device, so the windowed case does
        // not depend on the machine's audio.
        GameExit r = c.window ? kGame.RunInWindow(args, {{"ALSOFT_DRIVERS", "null"}})
                              : kGame.Run({"--headless", "--frames", "3", "--log-level", "debug"});
        ASSERT_EQ(r.code, ib::kExitOk) << r.errors;
        // The log goes to stderr. The second search starts one character past the first match, so
        // finding nothing there proves that the line came once; the assertion between them keeps a
        // failed search from being used as a position.
        const size_t at = r.errors.find(c.line);
        ASSERT_NE(at, std::string::npos) << r.errors;
        EXPECT_EQ(r.errors.find(c.line, at + 1), std::string::npos) << "once:\n" << r.errors;
    }
}

// One command line that the game must turn down. The name becomes part of the test's name, so it
// must be unique in the table and hold letters and digits only, as GoogleTest requires.
struct RefusalCase {
    const char* name;
    std::vector<std::string> args;
    GameProcess::Env env;
    int code;
    const char* says;  // part of the one line on stderr
};

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

// The code and the text are both checked without stopping, so a wrong code still shows what was
// printed. The text may match anywhere in stderr, which lets a case quote just the telling part of
// a message.
TEST_P(Refusals, SayWhyAndExitWithTheirKindsCode) {
    const RefusalCase& c = GetParam();
    GameExit r = kGame.Run(c.args, c.env);
    EXPECT_EQ(r.code, c.code) << r.errors;
    EXPECT_NE(r.errors.find(c.says), std::string::npos) << r.errors;
}

// Serves as the prefix of the script paths and also as it stands, as the folder given where a
// script file is expected.
const std::string kScripts = IB_E2E_SCRIPTS;
// Empty values count as unset for the game, whose message says so. The video driver is cleared
// too, since an inherited one such as offscreen would let the game open a window without a
// display.
const GameProcess::Env kNoDisplay{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}};

// Most cases are usage errors, found in the flags or while reading a script. A script that reads
// well but fails at a step has its own code; those two runs get 600 frames so that the step is
// reached. An unwritable recording gives the general error and a missing display another code. The
// frame counts probe the upper bound: 1000000001 is one too many, and 99999999999999999999 does
// not fit in 64 bits, yet the message must repeat it digit for digit.
INSTANTIATE_TEST_SUITE_P(
    Flags, Refusals,
    ::testing::Values(
        RefusalCase{"ANegativeSeed",
                    {"--headless", "--frames", "1", "--seed", "-3"},
                    {},
                    ib::kExitUsage,
                    "--seed: expected N >= 0, got -3"},
        RefusalCase{"AnUnknownFlag",
                    {"--headless", "--frames", "1", "--fly"},
                    {},
                    ib::kExitUsage,
                    "The following argument was not expected: --fly"},
        RefusalCase{"AFlagWithoutItsValue",
                    {"--headless", "--frames", "1", "--size"},
                    {},
                    ib::kExitUsage,
                    "--size: 1 required TEXT missing"},
        RefusalCase{"NegativeFrames",
                    {"--headless", "--frames", "-5"},
                    {},
                    ib::kExitUsage,
                    "--frames: expected N from 0 to 1000000000, got -5"},
        RefusalCase{"FramesBeyondTheMost",
                    {"--headless", "--frames", "1000000001"},
                    {},
                    ib::kExitUsage,
                    "--frames: expected N from 0 to 1000000000, got 1000000001"},
        RefusalCase{"FramesBeyond64Bits",
                    {"--headless", "--frames", "99999999999999999999"},
                    {},
                    ib::kExitUsage,
                    "--frames: expected N from 0 to 1000000000, got 99999999999999999999"},
        RefusalCase{"AScriptThatIsAFolder",
                    {"--headless", "--frames", "1", "--input-script", kScripts},
                    {},
                    ib::kExitUsage,
                    "--input-script: expected a file, "},
        RefusalCase{"AnUnknownSceneListsTheScenes",
                    {"--headless", "--frames", "1", "--scene", "Nowhere"},
                    {},
                    ib::kExitUsage,
                    "no scene \"Nowhere\"; the scenes are Entry, MainMenu, LevelSelect, GamePlay"},
        RefusalCase{"AScreenshotWithoutFrames",
                    {"--screenshot", "shot.png"},
                    {},
                    ib::kExitUsage,
                    "--screenshot: needs --frames N"},
        RefusalCase{"AScreenshotHeadless",
                    {"--headless", "--frames", "1", "--screenshot", "shot.png"},
                    {},
                    ib::kExitUsage,
                    "nothing is drawn with --headless"},
        RefusalCase{"AScriptThatDoesNotParse",
                    {"--headless", "--input-script", kScripts + "/not-a-script.jsonl"},
                    {},
                    ib::kExitUsage,
                    "line 1: unknown action \"dance\""},
        RefusalCase{"AHugePointerId",
                    {"--headless", "--input-script", kScripts + "/pointer-id-huge.jsonl"},
                    {},
                    ib::kExitUsage,
                    "line 1: expected \"pointer\": a whole number from 0 (the mouse) to 15"},
        RefusalCase{"AFractionalPointerId",
                    {"--headless", "--input-script", kScripts + "/pointer-id-fraction.jsonl"},
                    {},
                    ib::kExitUsage,
                    "line 1: expected \"pointer\": a whole number from 0 (the mouse) to 15"},
        RefusalCase{
            "AFailedScriptStep",
            {"--headless", "--frames", "600", "--input-script", kScripts + "/tap-missing-button.jsonl"},
            {},
            ib::kExitScriptFailed,
            "line 1: tap: no entity /UI/NoSuchButton"},
        RefusalCase{
            "ATapOnAButtonUnderAPanel",
            {"--headless", "--frames", "600", "--input-script", kScripts + "/tap-covered-button.jsonl"},
            {},
            ib::kExitScriptFailed,
            "line 3: tap: /UI/Play is covered by /UI/Consent/Panel"},
        RefusalCase{"ALevelWithoutTheAutoplayer",
                    {"--headless", "--frames", "1", "--level", "3"},
                    {},
                    ib::kExitUsage,
                    "--level: needs --autoplay"},
        RefusalCase{"TheAutoplayerBesideAScript",
                    {"--headless", "--autoplay", "--input-script", kScripts + "/stick-walk.jsonl"},
                    {},
                    ib::kExitUsage,
                    "--autoplay: plays without --input-script"},
        RefusalCase{"ARecordedStepOfNoTime",
                    {"--headless", "--input-script", kScripts + "/step-without-time.jsonl"},
                    {},
                    ib::kExitUsage,
                    "line 1: expected \"dt\": the frame's step in seconds, above 0 and at most 1"},
        RefusalCase{"ARecordingThatCannotBeWritten",
                    {"--headless", "--frames", "1", "--record", "/nonexistent-folder/run.jsonl"},
                    {},
                    ib::kExitError,
                    "/nonexistent-folder/run.jsonl: cannot be written"},
        RefusalCase{"NoDisplay",
                    {"--frames", "1"},
                    kNoDisplay,
                    ib::kExitNoDisplay,
                    "no display (DISPLAY and WAYLAND_DISPLAY are unset); run with --headless, or "
                    "SDL_VIDEODRIVER=offscreen"}),
    [](const ::testing::TestParamInfo<RefusalCase>& p) { return std::string(p.param.name); });

}  // namespace
