// Navigation costs: baking a 200 × 200 level with 50 box obstacles, and one crowd update per agent
// through the engine (World::Step with NavAgents) against the same raw DetourCrowd update.

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuilder.h"
#include "support/Figures.h"

using namespace ib;

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kCrowdFrames = 300;  // fixed, so both crowds do the same work from the same start

struct Level {
    std::vector<Vec3> vertices;
    std::vector<int> indices;
};

// A small deterministic generator, so every run bakes and walks the same level.
struct Lcg {
    uint32_t s = 12345;
    float Next01() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next01(); }
};

const Level& TestLevel() {
    static const Level level = [] {
        Level l;
        NavMeshBuilder::AppendBox(l.vertices, l.indices, {0, -0.5f, 0}, {200, 1, 200});
        Lcg rng;
        for (int i = 0; i < 50; ++i) {
            const Vec3 size(rng.Range(2, 8), rng.Range(1, 4), rng.Range(2, 8));
            const Vec3 at(rng.Range(-90, 90), size.y / 2, rng.Range(-90, 90));
            NavMeshBuilder::AppendBox(l.vertices, l.indices, at, size);
        }
        return l;
    }();
    return level;
}

const NavMeshData& BakedLevel() {
    static const NavMeshData data = NavMeshBuilder::Bake(TestLevel().vertices, TestLevel().indices, {});
    return data;
}

// Start and goal of each agent: on the mesh, goals across the level so nobody arrives in the run.
struct Trip {
    Vec3 from, to;
};
std::vector<Trip> Trips(const NavMesh& nav, int n) {
    std::vector<Trip> trips;
    Lcg rng;
    while (static_cast<int>(trips.size()) < n) {
        Vec3 a, b;
        const Vec3 p(rng.Range(-80, 80), 0, rng.Range(-80, 80));
        if (nav.SamplePosition(p, 2, a) && nav.SamplePosition(-p, 2, b) && glm::distance(a, b) > 40)
            trips.push_back({a, b});
    }
    return trips;
}

void BM_Bake200(benchmark::State& state) {
    const Level& l = TestLevel();
    for (auto _ : state) {
        NavMeshData data = NavMeshBuilder::Bake(l.vertices, l.indices, {});
        benchmark::DoNotOptimize(data.bytes.data());
    }
}
BENCHMARK(BM_Bake200)->Unit(benchmark::kMillisecond);

void BM_CrowdEngine(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World world;
    NavMesh& nav = NavMesh::Of(world);
    nav.Load(BakedLevel());
    for (const Trip& t : Trips(nav, n)) {
        Entity& e = world.CreateEntity("Agent");
        e.transform().SetPosition(t.from);
        e.AddComponent<NavAgent>().SetDestination(t.to);
    }
    world.Step(kDt);  // starts: agents join and ask for their paths
    world.Step(kDt);
    for (auto _ : state) world.Step(kDt);
    state.counters["agents"] = nav.agentCount();
}
BENCHMARK(BM_CrowdEngine)->Arg(100)->Arg(1000)->Iterations(kCrowdFrames)->Unit(benchmark::kMicrosecond);

// The same crowd with DetourCrowd alone: same mesh, capacity, agent settings and trips.
void BM_CrowdRaw(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const NavMeshData& data = BakedLevel();
    auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data.bytes.size()), DT_ALLOC_PERM));
    std::memcpy(copy, data.bytes.data(), data.bytes.size());
    dtNavMesh* mesh = dtAllocNavMesh();
    mesh->init(copy, static_cast<int>(data.bytes.size()), DT_TILE_FREE_DATA);
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    query->init(mesh, 2048);

    int capacity = 64;  // the engine's crowd grows by doubling from 64
    while (capacity < n) capacity *= 2;
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(capacity, data.settings.agentRadius, mesh);
    dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 2;
    crowd->setObstacleAvoidanceParams(0, &avoid);

    World world;  // only for the sampling helper
    NavMesh& nav = NavMesh::Of(world);
    nav.Load(data);
    const NavAgent defaults;
    dtCrowdAgentParams p{};
    p.radius = defaults.radius;
    p.height = defaults.height;
    p.maxAcceleration = defaults.acceleration;
    p.maxSpeed = defaults.speed;
    p.collisionQueryRange = p.radius * 12;
    p.pathOptimizationRange = p.radius * 30;
    p.separationWeight = 2;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    dtQueryFilter filter;
    const float ext[3] = {5, 5, 5};
    for (const Trip& t : Trips(nav, n)) {
        const int idx = crowd->addAgent(&t.from.x, &p);
        dtPolyRef ref = 0;
        float target[3];
        query->findNearestPoly(&t.to.x, ext, &filter, &ref, target);
        crowd->requestMoveTarget(idx, ref, target);
    }
    crowd->update(kDt, nullptr);
    for (auto _ : state) crowd->update(kDt, nullptr);

    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}
BENCHMARK(BM_CrowdRaw)->Arg(100)->Arg(1000)->Iterations(kCrowdFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    const std::string it = "/iterations:" + std::to_string(kCrowdFrames);
    return bench::RunWithFigures(
        argc, argv,
        {
            {"BM_Bake200", "nav.bake_200x200_ms", "ms", 1e-6},
            {"BM_CrowdEngine/100" + it, "nav.crowd_us_per_agent.100", "us", 1e-3 / 100},
            {"BM_CrowdEngine/1000" + it, "nav.crowd_us_per_agent.1000", "us", 1e-3 / 1000},
            {"BM_CrowdRaw/100" + it, "nav.crowd_raw_us_per_agent.100", "us", 1e-3 / 100},
            {"BM_CrowdRaw/1000" + it, "nav.crowd_raw_us_per_agent.1000", "us", 1e-3 / 1000},
        },
        {
            {"nav.crowd_overhead_ratio", "x",
             [](const std::map<std::string, double>& v) {
                 auto engine = v.find("nav.crowd_us_per_agent.1000"),
                      raw = v.find("nav.crowd_raw_us_per_agent.1000");
                 if (engine == v.end() || raw == v.end() || raw->second <= 0) return 0.0;  // not run
                 return engine->second / raw->second;
             }},
        });
}
