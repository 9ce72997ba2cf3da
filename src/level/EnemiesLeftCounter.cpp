#include "level/EnemiesLeftCounter.h"

#include <cstdint>
#include <string>

#include "level/LevelManager.h"
#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"
#include "player/Health.h"

namespace ib {
namespace {
const bool reflected = [] {
    Reflect<EnemiesLeftCounter>()
        .Field("label", &EnemiesLeftCounter::label)
        .Field("panel", &EnemiesLeftCounter::panel);
    return true;
}();
}  // namespace

void EnemiesLeftCounter::Gather(const Entity& level) {
    // Into the kept list, walking the tree by hand: a retake (an entity made, destroyed or moved
    // makes one) allocates nothing once the list has held the level's enemies.
    if (level.CompareTag("Enemy"))
        if (Ref<Health> h = level.GetComponent<Health>()) enemies_.push_back(h);
    for (size_t i = 0; i < level.childCount(); ++i) Gather(level.child(i));
}

void EnemiesLeftCounter::OnFrame() {
    const Entity* level = nullptr;
    const LevelManager& lm = LevelManager::Instance();
    if (lm.Current >= 1 && static_cast<size_t>(lm.Current) <= lm.Levels.size())
        level = lm.Levels[static_cast<size_t>(lm.Current - 1)].LevelObject.Get();
    if (level && !level->activeInHierarchy()) level = nullptr;
    // A list taken again only when the world's entities changed (not when one is switched on or
    // off: the count reads that each frame): no scene walk in a steady frame, nor at every punch.
    if (level != level_ || world().hierarchyVersion() != structure_) {
        level_ = level;
        structure_ = world().hierarchyVersion();
        enemies_.clear();
        if (level) Gather(*level);
    }
    int left = -1;
    if (level && !enemies_.empty()) {
        left = 0;
        for (const Ref<Health>& h : enemies_)
            if (const Health* alive = h.Get(); alive && !alive->isDead && alive->entity().activeInHierarchy())
                ++left;
    }
    if (left == count_) return;
    count_ = left;
    if (Entity* p = panel.Get(); p && p->activeSelf() != (left >= 0)) p->SetActive(left >= 0);
    if (Text* t = label.Get(); t && left >= 0) t->text = "Enemies left: " + std::to_string(left);
}

}  // namespace ib
