/*
 * Turns argv into an AppOptions with CLI11 and assembles the long help footer from the scene list
 * and the script action table. Checks on a single value hang on their option and run while
 * parsing; checks between options run straight after. Both fail by throwing a CLI error, so one
 * handler prints the message and picks the exit code. The Option pointers kept along the way tell
 * whether a flag was given at all, which its stored value cannot. A result of -1 means the program
 * should go on.
 */
#include "app/AppOptions.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/ExitCode.h"
#include "app/InputScript.h"

namespace ib {

namespace {

// The scene names of the assets' list, for the help text; empty when the list cannot be read.
std::string SceneNames(const std::string& assetsDir) {
    // Without --assets the folder compiled in as IB_DEFAULT_ASSETS is used.
    std::filesystem::path root =
        assetsDir.empty() ? std::filesystem::path(IB_DEFAULT_ASSETS) : std::filesystem::path(assetsDir);
    std::ifstream in(root / "scenes" / "list.json");
    // With exceptions turned off, a missing file and malformed JSON both give a discarded value.
    // That is not an object, so the test below fails and the fallback text is returned; asking for
    // help never throws over a bad list.
    nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
    std::string names;
    if (list.is_object() && list.contains("scenes") && list["scenes"].is_array())
        for (const auto& n : list["scenes"])
            if (n.is_string()) names += (names.empty() ? "" : ", ") + n.get<std::string>();
    return names.empty() ? "(the assets' scenes/list.json cannot be read)" : names;
}

// Builds the text that follows the option list in --help. The actions come from
// InputScript::Actions(), the table the parser checks against, so an action added there shows up
// here by itself.
std::string HelpFooter(const std::string& assetsDir) {
    std::string actions, line;
    for (const ScriptAction& a : InputScript::Actions()) {
        // An action with an empty fields string, such as quit, is listed without braces.
        std::string item = a.name + (*a.fields ? " {" + std::string(a.fields) + "}" : std::string());
        // Wraps between items, never inside one. The indent and the ", " separator are not counted
        // in the 96, so a printed line can be slightly longer; an item above 96 characters gets a
        // line of its own.
        if (!line.empty() && line.size() + item.size() > 96) {
            actions += "\n  " + line + ",";
            line.clear();
        }
        line += (line.empty() ? "" : ", ") + item;
    }
    // The loop writes a line out only when the next item does not fit, so the last one is still
    // waiting here.
    actions += "\n  " + line;
    std::string text = "\nScenes: " + SceneNames(assetsDir);
    text +=
        "\n\nKeys: WASD or the arrow keys move, F punches (gorilla), Space fires (robot), T turns into"
        "\n  the robot and back, E uses the form's power, Left Shift held runs, Escape pauses in a level"
        "\n  (it does nothing in the menus), K wins the level at once (a tester's key), F12 writes a"
        "\n  screenshot."
        "\n\nInput script (--input-script): one JSON object per line, run in order, each \"after\" seconds"
        "\n  since the previous one finished, e.g. {\"after\":0.5,\"do\":\"tap\",\"entity\":\"/UI/Play\"}."
        "\n  Actions and their fields:";
    text += actions;
    text +=
        ".\n  Pointer x and y are screen pixels from the bottom-left corner, y up (headless the screen is"
        "\n  1280x720); pointer 0 is the mouse, 1 and up are fingers. A pointer_move while down drags,"
        "\n  e.g. the on-screen stick."
        "\n\nWithout a display: --headless, or SDL_VIDEODRIVER=offscreen for an offscreen window."
        "\n\nAutoplay: --autoplay --level N plays level N from the level selection, prints one line (won or"
        "\n  lost, time, health left, stars) and quits; add --record FILE to keep its input for a replay."
        "\n\nExit codes: 0 ok, 1 error, 2 usage error, 3 an input-script step failed, 4 no display or no"
        "\n  OpenGL, 5 the autoplayer did not win.\n";
    return text;
}

}  // namespace

int ParseAppOptions(int argc, char** argv, AppOptions& out) {
    CLI::App app{"Ironback: a gorilla that turns into a robot, and back."};
    // A callback instead of a finished string: it runs when the help is printed, by which time
    // out.assetsDir can hold the value given with --assets.
    app.footer([&out] { return HelpFooter(out.assetsDir); });
    app.add_flag("--headless", out.headless, "Run without a window, GPU or sound device");
    // Checked as text before the conversion, which would wrap or clamp a number beyond 64 bits.
    const CLI::Validator frameCount(
        [](std::string& v) {
            // Ten characters are enough for kMaxFrames and too few to overflow std::stoll, which
            // would throw. So 9999999999 is converted and refused for its size, while an eleventh
            // digit, a sign or a space is refused here. As "-1" cannot pass, the default "run
            // until quit" is only had by leaving the flag out.
            bool digits =
                !v.empty() && v.size() <= 10 && v.find_first_not_of("0123456789") == std::string::npos;
            // A CLI11 validator returns an empty string to accept the value and the error message
            // to refuse it.
            if (digits && std::stoll(v) <= kMaxFrames) return std::string();
            return "expected N from 0 to " + std::to_string(kMaxFrames) + ", got " + v;
        },
        "N");
    auto* frames = app.add_option("--frames", out.frames, "Stop after N frames")->check(frameCount);
    app.add_option("--scene", out.scene, "Start in this scene instead of the first one (see Scenes below)");
    app.add_option("--assets", out.assetsDir, "The assets folder");
    app.add_option("--data-dir", out.dataDir,
                   "Folder of the settings file (default: $XDG_DATA_HOME/ironback)");
    // An unsigned option would take "-3" as a huge number: refuse a sign outright.
    const CLI::Validator unsignedNumber(
        [](std::string& v) {
            // Looks for a minus sign only; text that is no number at all is left to CLI11's own
            // conversion.
            return v.find('-') == std::string::npos ? std::string() : "expected N >= 0, got " + v;
        },
        "N>=0");
    auto* seed = app.add_option("--seed", out.seed, "Fix every random draw")->check(unsignedNumber);
    app.add_option("--log-level", out.logLevel, "trace, debug, info, warn, error or off")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "off"}));
    app.add_option("--input-script", out.inputScript, "Play the JSON-lines input script FILE (see below)")
        ->check(CLI::Validator(
            [](std::string& v) {
                // The error_code overload returns false instead of throwing when the path cannot
                // be examined. A file that does not exist therefore passes here, and
                // InputScript::Load reports it as unreadable.
                std::error_code ec;
                return std::filesystem::is_directory(v, ec) ? "expected a file, " + v + " is a folder"
                                                            : std::string();
            },
            "FILE"));
    app.add_option("--dump", out.dumpFile, "At exit, write the final state to FILE as JSON");
    app.add_flag("--windowed", out.windowed, "Open a window (the default on desktop)");
    app.add_flag("--fullscreen", out.fullscreen, "Fill the screen");
    app.add_option("--size", out.size, "Window size WxH, e.g. 1920x1080");
    auto* screenshot = app.add_option("--screenshot", out.screenshot,
                                      "Write the last frame to FILE.png (needs --frames, a window)");
    app.add_flag("--gizmos", out.gizmos, "Draw the editor gizmos");
    app.add_flag("--phone", out.phone,
                 "Run as a phone: a 19.5:9 landscape window (--size 720x1560 for portrait), touch only (the "
                 "mouse is one finger), OpenGL ES 3.0, a 60-fps cap, a notch's safe areas, data in SDL's "
                 "preferences folder");
    app.add_option("--safe-area", out.safeArea,
                   "L,R,T,B: screen edges the UI keeps clear of [pixels] (--phone: 88,88,0,42)")
        ->check(CLI::Validator(
            [](std::string& v) {
                int l, r, t, b;
                char end;
                // The trailing %c catches leftovers: "88,88,0,42" converts 4 items, "88,88,0,42x"
                // converts 5 and "88,88,0" only 3. Testing for exactly 4 first also means the four
                // integers are read only once they have been set.
                return std::sscanf(v.c_str(), "%d,%d,%d,%d%c", &l, &r, &t, &b, &end) == 4 && l >= 0 &&
                               r >= 0 && t >= 0 && b >= 0
                           ? std::string()
                           : "expected L,R,T,B (four whole numbers >= 0), got " + v;
            },
            "L,R,T,B"));
    app.add_flag("--autoplay", out.autoplay,
                 "The autoplayer plays: through the menus into the level (--level) and to its end");
    // The range starts at 1, so 0 in out.level can only mean that the flag was not given.
    auto* level =
        app.add_option("--level", out.level, "With --autoplay: the level N to play, from the level selection")
            ->check(CLI::Range(1, 99));
    app.add_option("--record", out.record,
                   "Write what is played (input, each frame's step, the seed) as an input script FILE");
    // The checks between options sit inside the try as well, because ValidationError is a
    // ParseError and so gets the same message and exit code as a flag CLI11 refuses.
    try {
        app.parse(argc, argv);
        // A screenshot is the last of a fixed number of drawn frames: without both, nothing is written.
        if (screenshot->count() && out.headless)
            throw CLI::ValidationError("--screenshot", "nothing is drawn with --headless");
        // The frame count validator accepts 0, so --frames 0 has to be caught here: no frame would
        // be drawn to write.
        if (screenshot->count() && (!frames->count() || out.frames <= 0))
            throw CLI::ValidationError("--screenshot", "needs --frames N (N > 0): the frame to write");
        if (level->count() && !out.autoplay)
            throw CLI::ValidationError("--level", "needs --autoplay: the autoplayer taps its way there");
        if (out.autoplay && !out.inputScript.empty())
            throw CLI::ValidationError("--autoplay",
                                       "plays without --input-script: one of them drives the game");
    } catch (const CLI::ParseError& e) {
        // CLI11 reports --help as an exception too, with code 0. app.exit prints the help or the
        // error and returns its code; CLI11's various error codes are all folded into kExitUsage.
        int code = app.exit(e);
        return code == 0 ? kExitOk : kExitUsage;
    }
    // Tells --seed 0 from no seed at all, as both leave out.seed at 0. It is set only when parsing
    // succeeds.
    out.seedGiven = seed->count() > 0;
    return -1;
}

}  // namespace ib
