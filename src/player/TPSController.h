#pragma once
// The hero form's movement controller: every frame it probes for ground, reads the stick (with
// arrow-key overrides), turns the form and feeds the animator "aiming", "forward" and "turn"; the
// animator's states do the travelling. It is also the hero's killable: its death loses the level.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "player/IKillable.h"

namespace ib {

class Animator;
class Camera;
class Character;
class Rigidbody;

class TPSController : public Behaviour, public IKillable {
public:
    enum class State { idle = 0, moving = 1 };

    float turnSpeed = 10;
    float groundCheckDistance = 1.0f;
    float horizontal = 0;
    float vertical = 0;
    bool aiming = false;
    Vec3 moveVector{0, 0, 0};
    Ref<Rigidbody> playerRigidbody;
    Ref<Character> playerHolder;
    Ref<Animator> anim;
    Ref<Camera> cam;
    bool grounded = false;
    State playerState = State::idle;

    /// The hero died: the death plays and the level is lost.
    void Die() override;

    void OnCreate() override;
    void OnFrame() override;

private:
    void GroundProbe();
    void ReadInput();
    void Move();
};

}  // namespace ib
