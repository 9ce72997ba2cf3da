// The game's frame, headless, under fire (UnderFire): every level, and a level with 10, 100 and
// 1,000 foot soldiers (SoldierLevel) against the same level without them. Each frame also counts
// the heap allocations it makes (every allocation function, AllocationCounter.h): the steady state
// allocates nothing.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "SoldierLevel.h"
#include "UnderFire.h"
#include "support/Figures.h"

using namespace ib;
using namespace ib::bench;

namespace {

// Levels are numbered from 1, which leaves 0 free to mean "no level" in `main`.
constexpr int kLevels = 12;
// Every run measures the same stretch of the fight: these frames (10 s) after the 5-s warm-up.
const int kFrames = Iterations(600);
// The 0 entry is the empty level whose frame time is subtracted to get the cost per soldier.
const std::vector<int> kSoldiers = {0, 10, 100, 1000};

// Times the frames of a level that is already set up and attaches the per-frame counters. A level
// that failed to set up, or a counter that misses a kind, skips the run with its reason instead of
// giving figures.
void Measure(benchmark::State& state, UnderFire& level) {
    if (!level.error().empty()) return state.SkipWithError(level.error().c_str());
    const char* missed = MissedAllocationKinds();
    if (*missed) return state.SkipWithError((std::string("the allocation counter misses ") + missed).c_str());
    long long frames = 0, impacts = 0;
    double damage = 0;
    // Read after the self-check, whose probes count as allocations too.
    const long long before = Allocations();
    ArmAllocationBreak(true);
    for (auto _ : state) {
        level.Frame();
        damage += level.HeroDamage();
        // Compares each gun's impact with the one seen at the previous call, so it has to run once
        // after every frame. A gun adds at most one per frame.
        impacts += level.NewImpacts();
        ++frames;
    }
    ArmAllocationBreak(false);
    // Keeps the divisions below defined when no frame ran.
    const double n = static_cast<double>(frames ? frames : 1);
    // The right side is evaluated before the left, so the counter's own key and map entry are not
    // part of the difference.
    state.counters["allocations_per_frame"] = static_cast<double>(Allocations() - before) / n;
    state.counters["hero_damage_per_frame"] = damage / n;  // shows the soldiers really hit
    state.counters["impacts_per_frame"] = static_cast<double>(impacts) / n;
    state.counters["soldiers"] = static_cast<double>(level.soldiers());
}

void BM_Level(benchmark::State& state) {
    // Loading and the warm-up fight happen in the constructor, outside the timed loop.
    UnderFire level(static_cast<int>(state.range(0)), IB_BENCH_ASSETS);
    Measure(state, level);
}
BENCHMARK(BM_Level)->DenseRange(1, kLevels)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

void BM_Soldiers(benchmark::State& state) {
    std::string error;
    const std::string root = SoldierLevel::Make(static_cast<int>(state.range(0)), IB_BENCH_ASSETS, error);
    if (root.empty()) return state.SkipWithError(error.c_str());
    const Vec3 spot = SoldierLevel::HeroSpot();
    // Passing the spot puts the hero at the field's centre instead of in the densest crowd, so
    // each count is measured from the same place.
    UnderFire level(SoldierLevel::kLevel, root, &spot);
    Measure(state, level);
}
// A smoke run keeps to the small crowds.
void SoldierCounts(benchmark::internal::Benchmark* b) {
    for (int n : kSoldiers)
        if (!Smoke() || n <= 10) b->Arg(n);
}
BENCHMARK(BM_Soldiers)->Apply(SoldierCounts)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

// Both the figure table and the lookups in `main` build the name here, so the two cannot drift
// apart.
std::string LevelFigure(int level) {
    return "game.frame_us.level" + std::to_string(level);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<Figure> figures;
    for (int level = 1; level <= kLevels; ++level) {
        const std::string bench = "BM_Level/" + std::to_string(level);
        // Times are scaled from nanoseconds: 1e-3 gives microseconds here, and 1e-6 gives
        // milliseconds for the soldiers below.
        figures.emplace_back(bench, LevelFigure(level), "us", 1e-3);
        figures.emplace_back(bench, "game.allocations_per_frame.level" + std::to_string(level), "count", 1,
                             "allocations_per_frame");
        figures.emplace_back(bench, "game.hero_damage_per_frame.level" + std::to_string(level), "hp", 1,
                             "hero_damage_per_frame");
    }
    for (int n : kSoldiers) {
        const std::string bench = "BM_Soldiers/" + std::to_string(n);
        figures.emplace_back(
            bench, n ? "enemies.frame_ms." + std::to_string(n) : "enemies.frame_ms.empty_level", "ms", 1e-6);
        figures.emplace_back(bench, "enemies.allocations_per_frame." + std::to_string(n), "count", 1,
                             "allocations_per_frame");
    }
    // The heaviest level: its frame, and the allocations per frame in it.
    auto heaviest = [](const std::map<std::string, double>& v) {
        int worst = 0;
        for (int level = 1; level <= kLevels; ++level) {
            auto it = v.find(LevelFigure(level));
            // Levels without a figure are passed over, and `worst` only ever holds a level that
            // was found, so `at` cannot throw. On a tie the lower level stays.
            if (it != v.end() && (!worst || it->second > v.at(LevelFigure(worst)))) worst = level;
        }
        return worst;
    };
    // Per soldier above the level without them: 1,000 against 100.
    auto perSoldier = [](const std::map<std::string, double>& v, int n) {
        auto it = v.find("enemies.frame_ms." + std::to_string(n)),
             empty = v.find("enemies.frame_ms.empty_level");
        // With 21 ms for 1,000 soldiers and 1 ms for the empty level, each soldier costs 20 / 1000
        // = 0.02 ms. A missing figure gives -1.
        return it == v.end() || empty == v.end() ? -1.0 : (it->second - empty->second) / n;
    };
    return RunWithFigures(
        argc, argv, figures,
        {
            {"game.frame_us.heaviest", "us",
             [=](const std::map<std::string, double>& v) {
                 const int worst = heaviest(v);
                 return worst ? v.at(LevelFigure(worst)) : -1.0;
             }},
            {"game.heaviest_level", "level",
             [=](const std::map<std::string, double>& v) {
                 const int worst = heaviest(v);
                 return worst ? worst : -1.0;
             }},
            {"game.allocations_per_frame", "count",
             [=](const std::map<std::string, double>& v) {
                 const int worst = heaviest(v);
                 // The allocations of the level with the slowest frame, which need not be the
                 // level that allocates most.
                 return worst ? v.at("game.allocations_per_frame.level" + std::to_string(worst)) : -1.0;
             }},
            {"enemies.marginal_ratio_1000_vs_100", "x",
             [=](const std::map<std::string, double>& v) {
                 const double big = perSoldier(v, 1000), small = perSoldier(v, 100);
                 // 1 means a soldier costs the same in either crowd; 0.02 ms against 0.01 ms gives
                 // 2. A missing figure, as in a smoke run, or a crowd no slower than the empty
                 // level gives -1, which also avoids dividing by zero.
                 return big < 0 || small <= 0 ? -1.0 : big / small;
             }},
        },
        {.repetitions = 3});
}
