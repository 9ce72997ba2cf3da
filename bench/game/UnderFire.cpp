#include "UnderFire.h"

#include <algorithm>

#include "combat/GunScript.h"
#include "level/LevelManager.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/device/Random.h"
#include "platform/input/VirtualInput.h"
#include "platform/packages/analytics/Analytics.h"
#include "platform/render/NullRenderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiSystem.h"
#include "player/Health.h"
#include "state/GameManager.h"

namespace ib::bench {
namespace {
constexpr float kUnhurt = 1e6f;  // outlasts any frame, yet fine enough for one hit to show
}

UnderFire::UnderFire(int level, const std::string& assetsRoot, const Vec3* spot) {
    SetUp(level, assetsRoot, spot);
}

bool UnderFire::Fail(const std::string& why) {
    error_ = why;
    return false;
}

bool UnderFire::Active(const char* path) {
    Ref<Entity> e = world.Find(path);
    return e && e->activeInHierarchy();
}

bool UnderFire::Tap(const char* path) {
    Ref<Entity> e = world.Find(path);
    if (!e || !UiSystem::Of(world).Tap(*e)) return Fail(std::string("cannot tap ") + path);
    world.Step(kDt);
    return true;
}

void UnderFire::Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
        world.Step(kDt);
        KeepAlive();
    }
}

void UnderFire::KeepAlive() {
    if (hero_) hero_->SetCurrentHealth(kUnhurt);
    LevelManager::Instance().LevelTime = kUnhurt;  // a timed level's countdown never runs out
    for (auto& s : enemies_)
        if (s) s->SetCurrentHealth(kUnhurt);
}

void UnderFire::SetUp(int level, const std::string& assetsRoot, const Vec3* spot) {
    // As the game runs headless: the null renderer, settings in memory, repeatable loads.
    Assets::SetRoot(assetsRoot);
    Random::SetSeed(7);  // the same fight every run
    Log::SetLevel(LogLevel::Error);
    Analytics::Instance().SetFile({});
    world.SetStore(std::make_shared<SettingsStore>());
    world.AddService(std::make_unique<NullRenderer>());
    SceneManager& scenes = SceneManager::Of(world);
    scenes.SetDeterministicLoads(true);
    GameManager& game = GameManager::Instance();
    game.CurrentLevel = level;
    game.SessionStatus = 1;
    game.GameStatus.clear();
    if (!scenes.LoadList(error_) || !scenes.LoadNow("GamePlay", error_)) return;
    world.Step(kDt);
    // The first level opens on its tutorial instead of the instruction panel.
    if (Active("/UI/InstructionPanel/Close") && !Tap("/UI/InstructionPanel/Close")) return;
    for (int i = 0; i < 120 && !Active("/SkinSelection/Gorilla"); ++i) world.Step(kDt);
    if (!Tap("/SkinSelection/Gorilla/Skin1") || !Tap("/SkinSelection/Robot/Skin1")) return;
    Run(0.5);
    if (!Tap("/UI/Controls/GorillaControls/Transform")) return;
    Run(2.0);
    Ref<Entity> player = world.Find("/Player");
    Ref<Entity> robot = world.Find("/Player/Robot");
    if (!player || !robot || !robot->activeInHierarchy()) {
        Fail("the hero did not become the robot");
        return;
    }
    hero_ = player->GetComponent<Health>();
    if (!hero_) {
        Fail("the hero has no health");
        return;
    }
    // The tutorial level shows its robots only once the player has learnt to move: show them now.
    if (level == 1)
        for (const char* path : {"/TutorialRobots/Robot1", "/TutorialRobots/Robot2"})
            if (Ref<Entity> r = world.Find(path)) r->SetActive(true);
    // Every enemy (soldiers and robots) is kept alive, so the fight never ends.
    for (const Ref<Health>& h : world.FindAll<Health>())
        if (h.Get() != hero_.Get()) enemies_.push_back(h);
    if (enemies_.empty()) {
        Fail("the level has no enemies");
        return;
    }
    guns_ = world.FindAll<GunScript>();
    lastImpact_.assign(guns_.size(), nullptr);
    Vec3 at{};
    if (spot) {
        at = *spot;
    } else {
        size_t best = 0;
        for (const Ref<Health>& e : enemies_) {
            const Vec3 p = e->transform().position();
            const auto near = static_cast<size_t>(std::count_if(
                enemies_.begin(), enemies_.end(),
                [&](const Ref<Health>& o) { return glm::distance(o->transform().position(), p) < 25; }));
            if (near > best) best = near, at = p;
        }
        at += Vec3(3, 0, 0);
    }
    robot->transform().SetPosition(at + Vec3(0, 0.5f, 0));
    VirtualInput::SetButton("Gun", true);
    KeepAlive();
    Run(5.0);  // long enough for every pool and scratch buffer to reach its size
    NewImpacts();
}

void UnderFire::Frame() {
    world.Step(kDt);
    heroDamage_ = hero_ ? kUnhurt - hero_->CurrentHealth() : 0;
    KeepAlive();
}

int UnderFire::NewImpacts() {
    int count = 0;
    for (size_t i = 0; i < guns_.size(); ++i) {
        const Entity* impact = guns_[i] ? guns_[i]->temporaryImpact.Get() : nullptr;
        if (impact && impact != lastImpact_[i]) ++count;
        lastImpact_[i] = impact;
    }
    return count;
}

}  // namespace ib::bench
