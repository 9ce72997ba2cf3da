#include "combat/AIRobotCharacter.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Reflection.h"
#include "platform/packages/thirdperson/MeleeHitBox.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Slider.h"
#include "player/Character.h"
#include "player/IDamageable.h"
#include "state/SoundManager.h"

namespace ib {

void AIRobotCharacter::OnTriggerEnter(Collider& other) {
    if (!other.entity().GetComponent<MeleeHitBox>()) return;
    Ref<IDamageable> damageable = entity().GetComponentInParent<IDamageable>();
    if (!damageable) return;
    damageable->TakeDamage(5);
    Character& hub = *Character::Instance();
    hub.enemyHealthSlider->SetValue(damageable->CurrentHealth());
    entity().RequireComponent<Rigidbody>().AddForce(hub.currentController->transform().forward() * 2.0f,
                                                    ForceMode::Impulse);
    SoundManager::Instance()->punchSound->Play();
}

namespace {
const bool reflected = [] {
    Reflect<AIRobotCharacter>();
    return true;
}();
}  // namespace

}  // namespace ib
