#pragma once
// How the game's window opens. The app fills it from its flags (--windowed, --fullscreen,
// --size WxH); the defaults suit a desktop.

#include <string>
#include <string_view>

namespace ib {

struct WindowOptions {
    std::string title = IB_PRODUCT_NAME;
    /// Size in screen points (the drawable may have more pixels on high-DPI screens) [>= 1].
    int width = 1280;
    int height = 720;
    /// Desktop-sized borderless fullscreen instead of a window.
    bool fullscreen = false;
    bool resizable = true;
    /// Ask for a drawable at the screen's full pixel density.
    bool highDpi = true;
    /// Never shown (tests, benchmarks; pair it with SDL_VIDEODRIVER=offscreen for no display at all).
    bool hidden = false;
    /// Sync swaps to the display; when the driver cannot, `targetFps` caps the rate instead.
    bool vsync = true;
    /// Frame cap while focused when there is no vsync [frames per second; 0: none].
    int targetFps = 60;
    /// Frame cap while the window is unfocused or hidden [frames per second; 0: none].
    int unfocusedFps = 10;
    /// An OpenGL ES 3.0 context instead of OpenGL 3.3 core (phones; any higher version is taken).
#if defined(__ANDROID__)
    bool gles = true;
#else
    bool gles = false;
#endif

    /// A phone's input: the mouse acts as one finger (pointer 1) and the keyboard is not read.
    bool touchOnly = false;

    /// Reads "WxH" (e.g. "1920x1080") into width and height; false, changing nothing, otherwise.
    bool ParseSize(std::string_view text);
};

}  // namespace ib
