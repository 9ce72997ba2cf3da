#pragma once
// Lets the player turn the view: a drag on the free part of the screen (a finger, or the mouse held
// down), or a pad's right stick, orbits the camera now following the hero. The hero's auto-aim and
// its camera-relative movement keep working: they read the camera as it is after the turn.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace ib {

class DragArea;
class OrbitCamera;

class CameraTurnInput : public Behaviour {
public:
    /// The widget that takes drags on the free part of the screen.
    Ref<DragArea> dragArea;
    /// Turn per reference pixel dragged [degrees] (a drag across the 1280-pixel screen turns ~180).
    float dragDegreesPerPixel = 0.14f;
    /// Turn at full right-stick deflection [degrees per second], x for yaw, y for pitch.
    Vec2 stickSpeed{150, 90};
    /// Scales both the drag and the stick (the options' camera speed) [> 0].
    float turnSpeed = 1;
    /// Up on the drag or stick looks down instead of up.
    bool invertY = false;

    /// The turn this frame's input asks for [degrees: x right, y up], before it is applied.
    Vec2 FrameTurn(Vec2 dragPixels, Vec2 stick, float dt) const;

    void OnFrame() override;

private:
    OrbitCamera* FollowingCamera();
    Ref<OrbitCamera> orbit_;
};

}  // namespace ib
