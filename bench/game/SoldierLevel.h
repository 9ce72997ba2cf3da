#pragma once
// A generated level for the cost of foot soldiers as they grow in number: level 12's ground and
// robots with its own soldiers replaced by N copies of its first soldier, spread evenly over the
// same 120 × 120 m field around the hero's spot (so the share of them near enough to chase and
// shoot stays the same as N grows), each patrolling a 6-m square of its own.

#include <string>

#include "platform/math/Math.h"

namespace ib::bench {

class SoldierLevel {
public:
    static constexpr int kLevel = 12;

    /// Where the hero is set down: the field's centre.
    static Vec3 HeroSpot();
    /// Writes an assets folder beside `assetsRoot` (links to everything in it but the level scene,
    /// which is generated) and returns its path, or "" with the reason in `error`.
    static std::string Make(int soldiers, const std::string& assetsRoot, std::string& error);
};

}  // namespace ib::bench
