#include "combat/AirCraft.h"

#include <cmath>

#include "level/LevelManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/VirtualInput.h"
#include "platform/math/Math.h"
#include "platform/physics/Rigidbody.h"

namespace ib {

namespace {
constexpr float kMaxTilt = 60;
constexpr float kMaxNose = 30;
}  // namespace

void AirCraft::OnEnable() {
    // The engine sound; the source must come before this component on the object, or it is not
    // enabled yet and stays silent.
    Ref<AudioSource> engine = GetComponent<AudioSource>();
    engine->Play();
}

void AirCraft::OnStart() {
    m_Rigibody = GetComponent<Rigidbody>();
    // The model is built when it is created, so its joints are there by now.
    propeller_ = entity().FindDescendant(propellerJoint);
}

void AirCraft::OnFrame() {
    // The rates are per frame, so a frozen game (instruction, pause, result) must not steer: the
    // desktop keys still feed the stick axes there.
    if (Time::Scale() <= 0) return;
    vertical = VirtualInput::GetAxis("Vertical");
    horizontal = VirtualInput::GetAxis("Horizontal");
    power = VirtualInput::GetButton("Shift");

    Transform& t = transform();
    const float heading = t.localEulerAngles().y + roll * horizontal;
    tilt = Math::Clamp(tilt + pitch * vertical, -kMaxTilt, kMaxTilt);
    // A positive angle about the side axis lowers the nose, so tilt up is a negative Euler angle.
    const float nose = Math::Clamp(-tilt, -kMaxNose, kMaxNose);
    t.SetLocalEulerAngles({nose, heading, 0});

    // Spun about the nose; a destroyed aircraft is switched off, so its propeller stops.
    if (Entity* prop = propeller_.Get()) {
        const float turns = (power ? thrustSpin : idleSpin) * Time::Delta();
        propellerTurn_ = std::fmod(propellerTurn_ + 360.f * turns, 360.f);
        prop->transform().SetLocalRotation(Math::AngleAxis(-propellerTurn_, Axis::Forward));
    }
}

void AirCraft::OnPhysicsStep() {
    if (power) m_Rigibody->AddForce(transform().forward() * speed, ForceMode::VelocityChange);
}

void AirCraft::Die() {
    SetEnabled(false);
    LevelManager::Instance().LoseLevel();
}

namespace {
const bool reflected = [] {
    Reflect<AirCraft>()
        .Field("speed", &AirCraft::speed)
        .Field("pitch", &AirCraft::pitch)
        .Field("yaw", &AirCraft::yaw)
        .Field("roll", &AirCraft::roll)
        .Field("propellerJoint", &AirCraft::propellerJoint)
        .Field("idleSpin", &AirCraft::idleSpin)
        .Field("thrustSpin", &AirCraft::thrustSpin)
        .Call("Die", &AirCraft::Die);
    return true;
}();
}  // namespace

}  // namespace ib
