#include "combat/ChaseTickets.h"

#include <algorithm>
#include <memory>

#include "combat/Patrol.h"
#include "platform/core/World.h"

namespace ib {

ChaseTickets& ChaseTickets::Of(World& world) {
    if (ChaseTickets* t = world.GetService<ChaseTickets>()) return *t;
    return world.AddService(std::make_unique<ChaseTickets>());
}

bool ChaseTickets::Holds(const Ref<Patrol>& holder) {
    const Patrol* p = holder.Get();
    return p && !p->isDead && p->isActiveAndEnabled() &&
           (p->AIState == Patrol::State::Chase || p->AIState == Patrol::State::Attack);
}

bool ChaseTickets::Take(Patrol& chaser) {
    Ref<Patrol>* free = nullptr;
    for (Ref<Patrol>& holder : holders_) {
        if (holder.Get() == &chaser) return true;
        if (!free && !Holds(holder)) free = &holder;
    }
    if (!free) return false;
    *free = Ref<Patrol>(&chaser);
    return true;
}

bool ChaseTickets::HasRoomFor(const Patrol& chaser) const {
    return std::any_of(holders_.begin(), holders_.end(),
                       [&](const Ref<Patrol>& holder) { return holder.Get() == &chaser || !Holds(holder); });
}

int ChaseTickets::held() const {
    return static_cast<int>(std::count_if(holders_.begin(), holders_.end(), Holds));
}

void ChaseTickets::BeforeClear(World&) {
    for (Ref<Patrol>& holder : holders_) holder.Reset();
}

}  // namespace ib
