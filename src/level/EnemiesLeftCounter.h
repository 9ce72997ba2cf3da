#pragma once
// The level screen's "enemies left" counter: how many of the running level's enemies are still up.
// It watches the enemies' health (the ones under the level's content, taken again whenever the
// world's entities change) and rewrites its text only when the count changes; it hides in a level
// without enemies and before a level runs.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ib {

class Entity;
class Health;
class Text;

class EnemiesLeftCounter : public Behaviour {
public:
    /// Where the count is written ("Enemies left: 3").
    Ref<Text> label;
    /// Shown while there is a count to show (the label's backing).
    Ref<Entity> panel;

    /// Enemies of the running level still up (-1: no level runs).
    int count() const { return count_; }

    void OnFrame() override;

private:
    void Gather(const Entity& level);
    std::vector<Ref<Health>> enemies_;
    const Entity* level_ = nullptr;
    uint64_t structure_ = ~0ull;
    int count_ = -2;
};

}  // namespace ib
