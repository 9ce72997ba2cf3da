/*
 * Pushes a rigid body along the world's x and z axes from the input axes, once per physics step.
 */
#include "player/gorillaControllerPlayground.h"

#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"

namespace ib {

void gorillaControllerPlayground::OnStart() {
    rb = GetComponent<Rigidbody>();
}

void gorillaControllerPlayground::OnPhysicsStep() {
    const float h = Input::GetAxis("Horizontal");
    const float v = Input::GetAxis("Vertical");
    // ForceMode::Force acts over the step and depends on mass, so a heavier body gains speed more
    // slowly.
    rb->AddForce(Vec3(h, 0, v) * 2.0f, ForceMode::Force);
}

namespace {
const bool reflected = [] {
    Reflect<gorillaControllerPlayground>();
    return true;
}();
}  // namespace

}  // namespace ib
