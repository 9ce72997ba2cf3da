#pragma once
// The world's impact copies: one pool per impact prefab, shared by every gun that shows it. A horde
// of soldiers then keeps as many copies as can be live at once between them (their shots land on
// the hero and the bike only), not a few each, and retiring them is one pass a frame, not one per gun.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "combat/ImpactPool.h"
#include "platform/core/Service.h"

namespace ib {

class ImpactPools : public Service {
public:
    /// No pool holds more copies than this: past it, a new impact restarts the one nearest its end.
    static constexpr size_t kMostPerPrefab = 24;

    /// The world's pools, added to it on first use.
    static ImpactPools& Of(World& world);

    /// The pool of `prefab`, made on first use.
    ImpactPool& For(const std::string& prefab);
    /// Pools made so far.
    size_t size() const { return pools_.size(); }

    /// Retires the copies whose time is over, once a frame.
    void AfterFrame(World& world) override;
    /// The copies go with the scene.
    void BeforeClear(World& world) override;

private:
    std::vector<std::pair<std::string, std::unique_ptr<ImpactPool>>> pools_;
};

}  // namespace ib
