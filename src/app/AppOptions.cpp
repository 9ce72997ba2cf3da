#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

namespace ib {

int ParseAppOptions(int argc, char** argv, AppOptions& out) {
    CLI::App app{"Ironback: a gorilla that turns into a robot, and back."};
    app.add_flag("--headless", out.headless, "Run without a window, GPU or sound device");
    app.add_option("--frames", out.frames, "Stop after N frames");
    app.add_option("--scene", out.scene, "Start in this scene instead of the first one");
    app.add_option("--assets", out.assetsDir, "The assets folder");
    app.add_option("--data-dir", out.dataDir, "Folder of the settings file (default: $XDG_DATA_HOME/ironback)");
    auto* seed = app.add_option("--seed", out.seed, "Fix every random draw");
    app.add_option("--log-level", out.logLevel, "trace, debug, info, warn, error or off")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "off"}));
    app.add_option("--input-script", out.inputScript, "Play the JSON-lines input script FILE");
    app.add_option("--dump", out.dumpFile, "At exit, write the final state to FILE as JSON");
    app.add_flag("--windowed", out.windowed, "Open a window (the default on desktop)");
    app.add_flag("--fullscreen", out.fullscreen, "Fill the screen");
    app.add_option("--size", out.size, "Window size WxH, e.g. 1920x1080");
    app.add_option("--screenshot", out.screenshot, "Write the last frame to FILE.png (with --frames)");
    app.add_flag("--gizmos", out.gizmos, "Draw the editor gizmos");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    out.seedGiven = seed->count() > 0;
    return -1;
}

}  // namespace ib
