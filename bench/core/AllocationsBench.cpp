// Heap allocations per frame while a level is played headless under fire (the steady state should
// allocate nothing), and the headless frame cost of that situation. The situation is generated:
// level 12 (or IB_BENCH_LEVEL) with the hero, as the robot, set down among the foot soldiers and
// kept alive, so they shoot at it every frame while it holds its gun's trigger and fires back.
// Every allocation function counts (AllocationCounter.h).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "AllocationCounter.h"
#include "combat/GunScript.h"
#include "level/LevelManager.h"
#include "platform/core/Assets.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/VirtualInput.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UiSystem.h"
#include "player/Health.h"
#include "state/GameManager.h"
#include "support/Figures.h"

using namespace ib;

namespace {

constexpr double kDt = 1.0 / 60;
constexpr float kUnhurt = 1e6f;  // outlasts any frame, yet fine enough for one hit to show

struct UnderFire {
    World world;
    std::string error;
    Ref<Health> hero;
    std::vector<Ref<Health>> enemies;
    std::vector<Ref<GunScript>> guns;
    std::vector<const Entity*> lastImpact;  // per gun

    explicit UnderFire(int level) { SetUp(level); }
    void SetUp(int level) {
        Assets::SetRoot(IB_BENCH_ASSETS);
        SceneManager& scenes = SceneManager::Of(world);
        scenes.SetDeterministicLoads(true);
        GameManager::Instance().CurrentLevel = level;
        GameManager::Instance().SessionStatus = 1;
        if (!scenes.LoadList(error) || !scenes.LoadNow("GamePlay", error)) return;
        world.Step(kDt);
        if (!Tap("/UI/InstructionPanel/Close")) return;
        for (int i = 0; i < 120 && !Active("/SkinSelection/Gorilla"); ++i) world.Step(kDt);
        if (!Tap("/SkinSelection/Gorilla/Skin1") || !Tap("/SkinSelection/Robot/Skin1")) return;
        Run(0.5);
        if (!Tap("/UI/Controls/GorillaControls/Transform")) return;
        Run(2.0);
        Ref<Entity> player = world.Find("/Player");
        Ref<Entity> robot = world.Find("/Player/Robot");
        if (!player || !robot || !robot->activeInHierarchy())
            return Fail("the hero did not become the robot");
        hero = player->GetComponent<Health>();
        if (!hero) return Fail("the hero has no health");
        // The soldier with the most others within 25 m: the hero lands 3 m beside it.
        guns = world.FindAll<GunScript>();
        lastImpact.assign(guns.size(), nullptr);
        if (guns.empty()) return Fail("the level has no soldiers");
        Vec3 spot{};
        size_t best = 0;
        for (const auto& gun : guns) {
            const Vec3 at = gun->transform().position();
            const auto near =
                static_cast<size_t>(std::count_if(guns.begin(), guns.end(), [&](const auto& other) {
                    return glm::distance(other->transform().position(), at) < 25;
                }));
            if (near > best) best = near, spot = at;
        }
        // Every enemy too (the robots the hero's shots reach as well), so the fight never ends.
        for (const Ref<Health>& h : world.FindAll<Health>())
            if (h.Get() != hero.Get()) enemies.push_back(h);
        robot->transform().SetPosition(spot + Vec3(3, 0.5f, 0));
        VirtualInput::SetButton("Gun", true);
        KeepAlive();
        if (std::getenv("IB_BENCH_DEBUG")) {
            for (const auto& gun : guns)
                std::printf("gun %s at %.1f %.1f %.1f next %.2f\n", gun->entity().name().c_str(),
                            gun->transform().position().x, gun->transform().position().y,
                            gun->transform().position().z, gun->NextTimeToFire);
            std::printf("hero at %.1f %.1f %.1f\n", robot->transform().position().x,
                        robot->transform().position().y, robot->transform().position().z);
        }
        Run(5.0);  // long enough for every pool and scratch buffer to reach its size
        if (std::getenv("IB_BENCH_DEBUG")) Dump();
    }
    void Dump() {
        for (const auto& gun : world.FindAll<GunScript>())
            std::printf("gun %s next %.2f now %.2f at %.1f %.1f %.1f\n", gun->entity().name().c_str(),
                        gun->NextTimeToFire, world.clock().time, gun->transform().position().x,
                        gun->transform().position().y, gun->transform().position().z);
        Ref<Entity> robot = world.Find("/Player/Robot");
        std::printf("hero at %.1f %.1f %.1f\n", robot->transform().position().x,
                    robot->transform().position().y, robot->transform().position().z);
    }
    /// Shots that landed on the hero (or the bike) since the last call: each leaves a new impact.
    int NewImpacts() {
        int count = 0;
        for (size_t i = 0; i < guns.size(); ++i) {
            const Entity* impact = guns[i] ? guns[i]->temporaryImpact.Get() : nullptr;
            if (impact && impact != lastImpact[i]) ++count;
            lastImpact[i] = impact;
        }
        return count;
    }
    void Fail(const char* why) { error = why; }
    bool Active(const char* path) {
        Ref<Entity> e = world.Find(path);
        return e && e->activeInHierarchy();
    }
    bool Tap(const char* path) {
        Ref<Entity> e = world.Find(path);
        if (!e || !UiSystem::Of(world).Tap(*e)) {
            error = std::string("cannot tap ") + path;
            return false;
        }
        world.Step(kDt);
        return true;
    }
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            world.Step(kDt);
            KeepAlive();
        }
    }
    /// Nobody falls and the level never ends: topped up between frames (no allocation).
    void KeepAlive() {
        if (hero) hero->SetCurrentHealth(kUnhurt);
        LevelManager::Instance().LevelTime = kUnhurt;  // a timed level's countdown never runs out
        for (auto& s : enemies)
            if (s) s->SetCurrentHealth(kUnhurt);
    }
};

void BM_FrameUnderFire(benchmark::State& state) {
    const char* chosen = std::getenv("IB_BENCH_LEVEL");
    UnderFire level(chosen ? std::atoi(chosen) : 12);
    if (!level.error.empty()) return state.SkipWithError(level.error.c_str());
    const char* missed = bench::MissedAllocationKinds();
    if (*missed) return state.SkipWithError((std::string("the allocation counter misses ") + missed).c_str());
    const long long before = bench::Allocations();
    long long frames = 0;
    double damage = 0;
    long long impacts = 0;
    level.NewImpacts();
    bench::ArmAllocationBreak(true);
    for (auto _ : state) {
        level.world.Step(kDt);
        damage += kUnhurt - level.hero->CurrentHealth();
        impacts += level.NewImpacts();
        level.KeepAlive();
        ++frames;
    }
    bench::ArmAllocationBreak(false);
    const double n = static_cast<double>(frames ? frames : 1);
    state.counters["allocations_per_frame"] = static_cast<double>(bench::Allocations() - before) / n;
    state.counters["hero_damage_per_frame"] = damage / n;  // shows the soldiers really hit
    state.counters["impacts_per_frame"] = static_cast<double>(impacts) / n;
}
BENCHMARK(BM_FrameUnderFire)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithFigures(
        argc, argv,
        {
            {"BM_FrameUnderFire", "game.frame_us_headless", "us", 1e-3},
            {"BM_FrameUnderFire", "game.allocations_per_frame", "count", 1, "allocations_per_frame"},
            {"BM_FrameUnderFire", "game.hero_damage_per_frame", "hp", 1, "hero_damage_per_frame"},
            {"BM_FrameUnderFire", "game.impacts_per_frame", "count", 1, "impacts_per_frame"},
        });
}
