#pragma once
// A bare physics mover for trying a form out: every physics step it pushes its rigid body with the
// engine's own axes "Horizontal" and "Vertical" (keyboard, gamepad; not the on-screen stick), in
// world axes whatever the camera does.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ib {

class Rigidbody;

class gorillaControllerPlayground : public Behaviour {
public:
    /// The rigid body on this entity, taken on start.
    Ref<Rigidbody> rb;

    void OnStart() override;
    void OnPhysicsStep() override;
};

}  // namespace ib
