/*
 * Owns the SDL window and its GL context, and links them to the game. The constructor opens both
 * or throws after undoing what it had opened. Each frame, PollEvents translates SDL events into
 * input, focus, size and quit changes, and Present swaps the buffers and sleeps for the rest of
 * the frame's time. A World is attached separately and may be absent; events that need one are
 * then skipped.
 */
#include "platform/render/Window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/render/EventSinkImpl.h"
#include "platform/render/FramePacer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Screenshot.h"
#include "platform/render/SdlInputImpl.h"
#include "platform/render/SdlKeysImpl.h"
#include "platform/store/SettingsStore.h"

namespace ib {

// The sinks are borrowed pointers: whoever adds one must remove it before it is destroyed.
struct Window::State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::vector<EventSink*> sinks;
    SdlInput input;  // touch and gamepads
    FramePacer pacer;
};

namespace {

// SDL reads these values when it creates the window and context, so they must be set after video
// starts and before SDL_CreateWindow. The reset drops values left by an earlier window.
void SetContextAttributes(bool gles) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    // macOS gives a core context of version 3 or later only when it is forward compatible.
    if (!gles) SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

}  // namespace

// A constructor that throws never gets its destructor run, so each failure path below has to
// release by hand what was opened before it.
Window::Window(const WindowOptions& options) : state_(std::make_unique<State>()), options_(options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw WindowError(std::string("no video: ") + SDL_GetError());
    gles_ = options.gles;
    SetContextAttributes(gles_);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    state_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      std::max(options.width, 1), std::max(options.height, 1), flags);
    if (state_->window) state_->context = SDL_GL_CreateContext(state_->window);
    // Without a window no context was tried and it is still null, so this one check covers both
    // failures.
    if (!state_->context) {
        // The message is copied first because the cleanup calls may replace SDL's last error.
        std::string why = SDL_GetError();
        if (state_->window) SDL_DestroyWindow(state_->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("no " + std::string(gles_ ? "OpenGL ES 3.0" : "OpenGL 3.3") + " context: " + why);
    }
    const int version = epoxy_gl_version();
    // A driver may hand back another kind or version than requested. epoxy packs the version as
    // major times 10 plus minor, so 3.2 reads 32 and fails the desktop minimum of 33. The call
    // needs a current context, which SDL_GL_CreateContext has just made so.
    if (epoxy_is_desktop_gl() == gles_ || version < (gles_ ? 30 : 33)) {
        SDL_GL_DeleteContext(state_->context);
        SDL_DestroyWindow(state_->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("the context is OpenGL " + std::string(epoxy_is_desktop_gl() ? "" : "ES ") +
                          std::to_string(version / 10) + "." + std::to_string(version % 10) + ", too old");
    }
    version_ = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // vsync_ records what was granted, not what was asked: when the driver refuses, it stays false
    // and Present paces by sleeping.
    vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    UpdateScreenSize();
    state_->input.Open();
    Log::Info("window " + std::to_string(drawableWidth()) + "x" + std::to_string(drawableHeight()) + ", GL " +
              version_ + " on " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}

// Reverse order of creation: the context needs its window, and both need the video subsystem.
Window::~Window() {
    SDL_GL_DeleteContext(state_->context);
    SDL_DestroyWindow(state_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The world is borrowed, so it must outlive its use here or be replaced by another Attach.
void Window::Attach(World* world) {
    world_ = world;
    state_->input.Attach(world);
}

// Read from SDL at each call, in pixels rather than window points. At least 1, so divisions by the
// size stay defined.
int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(state_->window, &w, &h);
    return std::max(w, 1);
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(state_->window, &w, &h);
    return std::max(h, 1);
}

void Window::UpdateScreenSize() {
    Screen::SetSize(drawableWidth(), drawableHeight());
}

void Window::SetFocused(bool focused) {
    // One switch away can arrive as several events, such as minimized and then focus lost; only
    // the first change acts, so the store is flushed once.
    if (focused == focused_) return;
    focused_ = focused;
    AudioListener::SetSuspended(!focused);
    if (world_) InputSystem::Of(*world_).SetAppFocused(focused);  // the game pauses itself on it
    // Phones may kill a backgrounded app without warning: keep what the player earned.
    if (!focused && world_) world_->store().Flush();
}

// Drains the whole queue, so a press and release within one frame both reach the input system, in
// order.
void Window::PollEvents() {
    InputSystem* input = world_ ? &InputSystem::Of(*world_) : nullptr;
    // Mouse positions come in window points from the top; the game reads pixels from the bottom.
    int ww = 1, wh = 1;
    SDL_GetWindowSize(state_->window, &ww, &wh);
    // For an 800x600 window with 1600x1200 pixels both factors are 2, and a click at (100, 50)
    // becomes (200, 1200 - 100) = (200, 1100).
    const float sx = static_cast<float>(drawableWidth()) / static_cast<float>(std::max(ww, 1));
    const float sy = static_cast<float>(drawableHeight()) / static_cast<float>(std::max(wh, 1));
    auto pointer = [&](int x, int y) {
        return Vec2(static_cast<float>(x) * sx,
                    static_cast<float>(drawableHeight()) - static_cast<float>(y) * sy);
    };
    const int mouse = options_.touchOnly ? 1 : 0;  // a phone's mouse is its first finger
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                quit_ = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                SetFocused(false);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                SetFocused(true);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        SetFocused(false);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        SetFocused(true);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        UpdateScreenSize();
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        quit_ = true;
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Held keys send repeats; dropping them leaves one press per release. The break
                // leaves only the switch, so the event still reaches the sinks below.
                if (e.key.repeat || options_.touchOnly) break;  // a phone has no keyboard
                Key key = KeyFromScancode(e.key.keysym.scancode);
                if (e.type == SDL_KEYDOWN && key == Key::F12 && world_)
                    if (auto* renderer = world_->GetService<Renderer>())
                        renderer->RequestScreenshot(Screenshot::NewPicturePath());
                if (input && key != Key::None)
                    e.type == SDL_KEYDOWN ? input->PressPhysicalKey(key) : input->ReleasePhysicalKey(key);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
                // SDL also reports touches as mouse events under this id. They are skipped because
                // touches go through state_->input, and a finger would otherwise press twice.
                if (input && e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    input->PointerDown(mouse, pointer(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (input && e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    input->PointerUp(mouse, pointer(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                // Motion counts only while the left button is held, so plain hovering sends
                // nothing.
                if (input && (e.motion.state & SDL_BUTTON_LMASK) && e.motion.which != SDL_TOUCH_MOUSEID)
                    input->PointerMove(mouse, pointer(e.motion.x, e.motion.y));
                break;
            default:
                break;
        }
        // Runs for every event, including those handled above. A sink must not add or remove sinks
        // inside OnEvent, since that would change the vector being walked.
        state_->input.OnEvent(e);
        for (EventSink* sink : state_->sinks) sink->OnEvent(e);
    }
}

void Window::Present() {
    SDL_GL_SwapWindow(state_->window);
    // Vsync paces a cap of the display's rate; a lower cap (30) or no vsync is paced here.
    const int cap = frameCap_ > 0 ? frameCap_ : options_.targetFps;
    // With vsync and a cap of 60 the pacer gets 0 and the swap sets the pace; a cap of 30 is
    // passed on as 30. Out of focus, unfocusedFps applies whether or not vsync is on.
    const int fps = focused_ ? (vsync_ && cap >= 60 ? 0 : cap) : options_.unfocusedFps;
    const auto now = FramePacer::Clock::now();
    const auto next = state_->pacer.Next(now, fps);
    // A frame that is already late does not sleep.
    if (next > now) std::this_thread::sleep_until(next);
}

std::filesystem::path Window::PreferencesFolder() {
    char* path = SDL_GetPrefPath("", "ironback");
    // An empty path means SDL found no folder, so callers must check for it before writing.
    if (!path) return {};
    std::filesystem::path folder(path);
    // SDL allocated the string, so it is released with SDL_free once the path holds its own copy.
    SDL_free(path);
    return folder;
}

void Window::AddEventSink(EventSink* sink) {
    // Null and repeated sinks are ignored, so a sink gets each event once.
    if (sink && std::find(state_->sinks.begin(), state_->sinks.end(), sink) == state_->sinks.end())
        state_->sinks.push_back(sink);
}

void Window::RemoveEventSink(EventSink* sink) {
    // Removing a sink that was never added does nothing.
    std::erase(state_->sinks, sink);
}

}  // namespace ib
