#pragma once
// The executable's command line.

#include <cstdint>
#include <string>

namespace ib {

/// The most --frames may ask for (about six months at 60 frames a second).
constexpr int64_t kMaxFrames = 1'000'000'000;

struct AppOptions {
    bool headless = false;
    int64_t frames = -1;  // stop after this many frames; < 0: run until quit
    std::string scene;    // start here instead of list position 0
    std::string assetsDir;
    std::string dataDir;
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string logLevel = "info";
    std::string inputScript;  // JSON lines of scripted input
    std::string dumpFile;     // the final state, written at exit
    bool windowed = false;
    bool fullscreen = false;
    std::string size;        // "WxH"
    std::string screenshot;  // PNG of the last frame
    bool gizmos = false;
    bool phone = false;     // run as a phone would (see --help)
    std::string safeArea;   // "L,R,T,B": screen edges the UI keeps clear of [pixels]
    bool autoplay = false;  // the autoplayer plays
    int level = 0;          // the level the autoplayer starts from the level selection (0: level 1)
    std::string record;     // write the run's input as an input script
};

/// Parses argv. Returns -1 to go on, else the exit code (help printed: 0; bad flags: kExitUsage).
int ParseAppOptions(int argc, char** argv, AppOptions& out);

}  // namespace ib
