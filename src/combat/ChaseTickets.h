#pragma once
// How many foot enemies may press in on the hero at once. A soldier that sees the hero while the
// ranks are full keeps patrolling, and takes a place on a later step once one is free: a horde
// then comes at the hero a few dozen at a time instead of piling up around it. The cap is above
// the soldiers of any level, so a level plays as if there were none.
//
// A place is held while its soldier chases or attacks; it frees itself when the soldier gives up,
// dies, is switched off or destroyed, so no path that forgets to hand it back can keep it.

#include <array>

#include "platform/core/Ref.h"
#include "platform/core/Service.h"

namespace ib {

class Patrol;

class ChaseTickets : public Service {
public:
    static constexpr int kCapacity = 24;

    /// The world's places, added to it on first use.
    static ChaseTickets& Of(World& world);

    /// Gives `chaser` a place (true, also when it holds one already), or false when all are held.
    bool Take(Patrol& chaser);
    /// Whether Take would give `chaser` a place now, without giving it: a soldier asks before it
    /// looks for the hero, so a horde held back by full ranks casts no sight rays.
    bool HasRoomFor(const Patrol& chaser) const;
    /// Places held now.
    int held() const;

    void BeforeClear(World& world) override;

private:
    static bool Holds(const Ref<Patrol>& holder);
    // The place `chaser` holds, else the first free one, else -1.
    int PlaceFor(const Patrol& chaser) const;
    std::array<Ref<Patrol>, kCapacity> holders_;
};

}  // namespace ib
