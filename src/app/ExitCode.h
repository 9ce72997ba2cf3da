#pragma once
// What the executable's exit status means, so scripts and tests can tell a failed step from a
// machine that cannot open a window.

namespace ib {

enum ExitCode : int {
    kExitOk = 0,
    kExitError = 1,         // a file that cannot be read, a scene that fails to load
    kExitUsage = 2,         // bad flags or an input script that does not parse
    kExitScriptFailed = 3,  // a step of the input script failed (a missing button, a scene not reached)
    kExitNoDisplay = 4,     // no display to open a window on, or no OpenGL context
    kExitBotLost = 5,       // the autoplayer lost its level (or gave up on it)
};

}  // namespace ib
