// The GL tests' process environment, set before any test opens a window: SDL's offscreen driver on
// Mesa's software renderer, no audio device, llvmpipe drawing on the calling thread and no shader
// disk cache (Mesa's worker threads still winding down at exit can upset the leak checker's thread
// stopper). Values already in the environment win. The leak checker's suppressions live here too, so
// they apply however the binary is started.

#include <cstdlib>

#include "support/LeakSuppressions.h"

namespace {
const bool environment = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LP_NUM_THREADS", "0", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    return true;
}();
}  // namespace

extern "C" const char* __lsan_default_suppressions() {
    return ib::test::kLeakSuppressions;
}
