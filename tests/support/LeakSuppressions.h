#pragma once
// The leak checker's suppressions for anything that opens a window: Mesa's drivers, dbus, SDL, X and
// OpenAL Soft keep allocations for the process's life; they are not ours. Shared by the in-process GL
// tests (as the binary's default suppressions) and by the tests that start the game (as a file).

namespace ib::test {

inline constexpr const char* kLeakSuppressions =
    "leak:libEGL_mesa\n"
    "leak:libGLX_mesa\n"
    "leak:libgallium\n"
    "leak:swrast_dri\n"
    "leak:libLLVM\n"
    "leak:libdbus\n"
    "leak:libSDL2\n"
    "leak:libX11\n"
    "leak:libglapi\n"
    "leak:dri2\n";

}  // namespace ib::test
