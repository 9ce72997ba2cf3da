#pragma once
// Queries on the current world's physics (World::Current()). A world without any collider hits
// nothing. Rays never hit triggers; they see static colliders where they were at the last physics
// step (or where they were enabled) and bodies where the last step left them.

#include <limits>
#include <vector>

#include "platform/core/Layers.h"
#include "platform/physics/RaycastHit.h"

namespace ib {

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// The closest solid collider along the ray from `origin` along `direction` (any length; zero
    /// hits nothing) within `maxDistance` [metres, >= 0], on a layer in `layerMask`. Fills `hit`.
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, uint32_t layerMask = Layers::DefaultRaycastMask());
    /// Whether anything is hit (same rules).
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                        uint32_t layerMask = Layers::DefaultRaycastMask());
    /// Every collider along the ray, nearest first (same rules), into `hits` (cleared first; given
    /// room for kHitListRoom hits when it has less, so a list reused frame after frame does not
    /// allocate).
    static size_t RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& hits,
                             float maxDistance = kInfinity,
                             uint32_t layerMask = Layers::DefaultRaycastMask());
    /// Hits a ray in play may cross (a sight line through a crowd) without its list growing.
    static constexpr size_t kHitListRoom = 32;
    /// An empty list with that room: a component that casts rays holds one from its creation, so its
    /// first ray (a soldier's first look at the hero, in the middle of a fight) allocates nothing.
    static std::vector<RaycastHit> HitList();

    /// World gravity [m/s²; default (0, -9.81, 0)].
    static Vec3 gravity();
    static void SetGravity(const Vec3& g);
};

}  // namespace ib
