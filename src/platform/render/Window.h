#pragma once
// The game's window and its OpenGL context (3.3 core, or ES 3.0; any higher version is taken).
// Polling reads the window's events: quit, resizes (which set Screen's size to the drawable's
// pixels), focus, keyboard, mouse, touch and gamepads. Keys and the left mouse button go to the
// attached world's InputSystem (mouse is pointer 0, y up), and so do fingers (pointers from 1) and
// game controllers (see SdlInputImpl.h for the mapping); F12 asks the world's Renderer for a
// screenshot in the user's pictures folder. Losing focus or going to the background pauses the game's audio
// and flushes the settings store; coming back lets the audio go on (unless the game paused it itself).
//
// Opening touches SDL video; headless runs never create a Window. One window per process. Keep the
// window alive until the world (and its Renderer) is gone: GL objects die with the context.

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/render/WindowOptions.h"

namespace ib {

class World;
class EventSink;

/// The window or its GL context could not be made (no display, no driver).
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Window {
public:
    /// Opens the window and makes its GL context current. Throws WindowError.
    explicit Window(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Routes input, focus changes and F12 to `world` (null: to nothing). The world must outlive the
    /// attachment or be detached first.
    void Attach(World* world);
    /// Reads every pending event; call once per frame before World::Step.
    void PollEvents();
    /// Shows the frame, then waits as the frame cap asks (see WindowOptions).
    void Present();

    /// The user closed the window (or the system asked the app to quit).
    bool quitRequested() const { return quit_; }
    /// Asks the loop to end, as closing the window does.
    void RequestQuit() { quit_ = true; }
    /// Whether the window has the keyboard focus and is not minimised or in the background.
    bool focused() const { return focused_; }
    /// Drawable size [pixels].
    int drawableWidth() const;
    int drawableHeight() const;
    /// Whether the context is OpenGL ES.
    bool isGles() const { return gles_; }
    /// The context's version text, e.g. "4.5 (Core Profile) Mesa 22.3.6".
    const std::string& glVersion() const { return version_; }
    /// The frame cap while focused [frames per second; 0: WindowOptions::targetFps]. At the display's
    /// rate or above, vsync paces the frames when it is on.
    void SetFrameCap(int fps) { frameCap_ = fps; }
    int frameCap() const { return frameCap_ > 0 ? frameCap_ : options_.targetFps; }
    /// Whether swaps wait for the display.
    bool vsyncActive() const { return vsync_; }

    /// Where a phone app keeps its data (SDL's preferences path: the app's internal storage on
    /// Android, ~/.local/share/ironback/ on Linux), created when missing; empty when there is none.
    static std::filesystem::path PreferencesFolder();

    /// Adds a sink for raw events (see EventSinkImpl.h); it must outlive the window or be removed.
    void AddEventSink(EventSink* sink);
    void RemoveEventSink(EventSink* sink);

    /// Focus handling, as PollEvents applies it on focus and background events (also for tests).
    void SetFocused(bool focused);

private:
    struct State;
    void UpdateScreenSize();
    std::unique_ptr<State> state_;
    World* world_ = nullptr;
    bool quit_ = false;
    bool focused_ = true;
    bool gles_ = false;
    bool vsync_ = false;
    int frameCap_ = 0;
    std::string version_;
    WindowOptions options_;
};

}  // namespace ib
