// The GL tests' process environment, set before any test opens a window: SDL's offscreen driver on
// Mesa's software renderer, no audio device, llvmpipe drawing on the calling thread and no shader
// disk cache (Mesa's worker threads still winding down at exit can upset the leak checker's thread
// stopper). Values already in the environment win. The leak checker's suppressions live here too, so
// they apply however the binary is started, with the one sanitizer option a GL process needs.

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

// Under AddressSanitizer: the leak checker leaves alone the dynamic TLS of the libraries the GL
// driver loads and unloads, whose stale records crash its scan at exit with glibc 2.36. Options in
// the environment still apply after these.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
