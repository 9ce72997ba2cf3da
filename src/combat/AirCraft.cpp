#include "combat/AirCraft.h"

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
        .Call("Die", &AirCraft::Die);
    return true;
}();
}  // namespace

}  // namespace ib
