#pragma once
// Raw window events for other platform code (the touch and gamepad backends): a sink added to the
// Window sees every SDL event PollEvents reads, after the window has handled it. Platform only.

#include <SDL2/SDL_events.h>

namespace ib {

class EventSink {
public:
    virtual ~EventSink() = default;
    /// One event, on the main thread, inside Window::PollEvents.
    virtual void OnEvent(const SDL_Event& event) = 0;
};

}  // namespace ib
