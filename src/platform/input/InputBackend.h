#pragma once
// Where input comes from: a window library in the app, nothing headless (tests and scripts feed the
// InputSystem directly). Library types stay inside the implementation.

namespace ib {

class InputSystem;

class InputBackend {
public:
    virtual ~InputBackend() = default;
    /// Called once at the start of every frame: feeds what happened since the last call with the
    /// InputSystem's Press/Release/Pointer/SetGamepad functions.
    virtual void Poll(InputSystem& input) = 0;
};

}  // namespace ib
