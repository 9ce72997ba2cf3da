#pragma once
// Where the autoplayer heads on a walkable-surface path it found a moment ago.

#include <vector>

#include "platform/math/Math.h"

namespace ib {

/// The corner to head for along `corners` (start and end included, as the nav mesh gives them) from
/// `from`: the far end of the path's leg nearest the hero on the ground plane, or the corner after it
/// once within `reached` metres of it. Corners behind (the start, where the hero stood when the path
/// was found, and those passed since) are never headed back to. `to` when the path has no leg.
Vec3 NextPathCorner(const std::vector<Vec3>& corners, const Vec3& from, const Vec3& to, float reached = 0.5f);

}  // namespace ib
