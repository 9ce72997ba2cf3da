/*
 * Places are judged by each soldier's present state whenever asked, so none is handed back: a
 * stale entry just stays until Take overwrites it.
 */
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

// The scan runs on past a free place, since the chaser may sit further along: with 2 free and its
// own at 5 it gets 5, not a second entry.
int ChaseTickets::PlaceFor(const Patrol& chaser) const {
    int free = -1;
    for (size_t i = 0; i < holders_.size(); ++i) {
        if (holders_[i].Get() == &chaser) return static_cast<int>(i);
        if (free < 0 && !Holds(holders_[i])) free = static_cast<int>(i);
    }
    return free;
}

// Until the chaser's AIState is Chase or Attack, another soldier's Take can overwrite this entry.
bool ChaseTickets::Take(Patrol& chaser) {
    const int place = PlaceFor(chaser);
    if (place < 0) return false;
    holders_[static_cast<size_t>(place)] = Ref<Patrol>(&chaser);
    return true;
}

bool ChaseTickets::HasRoomFor(const Patrol& chaser) const {
    return PlaceFor(chaser) >= 0;
}

int ChaseTickets::held() const {
    return static_cast<int>(std::count_if(holders_.begin(), holders_.end(), Holds));
}

void ChaseTickets::BeforeClear(World&) {
    for (Ref<Patrol>& holder : holders_) holder.Reset();
}

}  // namespace ib
