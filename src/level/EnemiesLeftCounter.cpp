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
    enemies_.clear();
    for (const Ref<Health>& h : level.GetComponentsInChildren<Health>(true))
        if (h && h->entity().CompareTag("Enemy")) enemies_.push_back(h);
}

void EnemiesLeftCounter::OnFrame() {
    const Entity* level = nullptr;
    const LevelManager& lm = LevelManager::Instance();
    if (lm.Current >= 1 && static_cast<size_t>(lm.Current) <= lm.Levels.size())
        level = lm.Levels[static_cast<size_t>(lm.Current - 1)].LevelObject.Get();
    if (level && !level->activeInHierarchy()) level = nullptr;
    // A list taken again only when the world's entities changed: no scene walk in a steady frame.
    if (level != level_ || world().structureVersion() != structure_) {
        level_ = level;
        structure_ = world().structureVersion();
        if (level)
            Gather(*level);
        else
            enemies_.clear();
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
