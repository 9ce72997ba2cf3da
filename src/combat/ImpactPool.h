#pragma once
// Copies of one impact prefab (a particle effect), taken again once their lifetime has passed, so a
// gun under steady fire builds no entity and allocates nothing once it has as many copies as it
// keeps alive at a time. A retired copy stays in the world with its effects stopped and cleared.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace ib {

class Entity;
class ParticleEffect;
class World;

class ImpactPool {
public:
    /// A copy of `prefab` at the pose with its effects played from the start, live until
    /// `now + lifetime` (game seconds): a retired copy when there is one, otherwise a new one, but
    /// with `most` copies built already the one nearest its end starts again instead.
    Entity& Spawn(World& world, const std::string& prefab, const Vec3& position, const Quat& rotation,
                  double now, double lifetime, size_t most = SIZE_MAX);
    /// Builds retired copies until there are `count`, so that fire up to that many live impacts at a
    /// time never builds one during play.
    void Prepare(World& world, const std::string& prefab, size_t count);
    /// Retires the copies whose lifetime is over at `now`: their effects stop and clear.
    void Retire(double now);
    /// Destroys every copy (the gun is gone).
    void Clear(World& world);
    /// Whether `entity` is one of the copies and still live.
    bool IsLive(const Entity& entity) const;
    /// Copies built so far and still in the world.
    size_t size() const { return copies_.size(); }

private:
    struct Copy {
        Ref<Entity> entity;
        std::vector<Ref<ParticleEffect>> effects;
        double until = 0;
        bool live = false;
    };
    void Stop(Copy& copy);
    std::vector<Copy> copies_;
};

}  // namespace ib
