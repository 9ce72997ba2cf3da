// Physics figures: one ray cast against 1,000 static boxes; one step of 500 dynamic bodies through
// the engine (world.Step with one fixed step); the same scene stepped in Bullet directly, for the
// engine's overhead ratio.
//
// The 500 boxes start in a 10 × 10 × 5 grid above a ground box, fall and pile up; every 150 steps
// (3 s) the scene is put back, outside the timing, so both versions average the same mix of free
// fall, impacts and resting contacts.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "support/Figures.h"

using namespace ib;

namespace {
constexpr int kBodies = 500;
constexpr int kCycle = 150;
constexpr float kStep = 0.02f;

Vec3 GridPosition(int i) {
    return Vec3(static_cast<float>(i % 10) * 1.5f - 7, 1.0f + static_cast<float>(i / 100) * 1.5f,
                static_cast<float>((i / 10) % 10) * 1.5f - 7);
}

void BM_Raycast(benchmark::State& state) {
    World world;
    for (int i = 0; i < 1000; ++i) {
        Entity& e = world.CreateEntity("Box");
        e.transform().SetPosition(
            Vec3(static_cast<float>(i % 32) * 3, static_cast<float>(i % 7), static_cast<float>(i / 32) * 3));
        e.SetNavigationStatic(true);
        e.AddComponent<BoxCollider>().size = Vec3(2, 1 + static_cast<float>(i % 3), 2);
    }
    world.Step(kStep);
    RaycastHit hit;
    int i = 0, hits = 0;
    for (auto _ : state) {
        // Downward rays over the field and slanted ones across it.
        float x = static_cast<float>(i * 37 % 96), z = static_cast<float>(i * 53 % 96);
        Vec3 dir = (i & 1) ? Vec3(0, -1, 0) : Vec3(1, -0.2f, 0.7f);
        hits += Physics::Raycast(Vec3(x, 20, z), dir, hit, 200) ? 1 : 0;
        ++i;
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_Raycast);

void BM_EngineStep500(benchmark::State& state) {
    World world;
    Entity& ground = world.CreateEntity("Ground");
    ground.transform().SetPosition(Vec3(0, -0.5f, 0));
    ground.AddComponent<BoxCollider>().size = Vec3(100, 1, 100);
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < kBodies; ++i) {
        Entity& e = world.CreateEntity("Crate");
        e.transform().SetPosition(GridPosition(i));
        e.AddComponent<BoxCollider>();
        bodies.push_back(&e.AddComponent<Rigidbody>());
    }
    int n = 0;
    for (auto _ : state) {
        if (n++ % kCycle == 0) {
            state.PauseTiming();
            for (int i = 0; i < kBodies; ++i) {
                bodies[static_cast<size_t>(i)]->MovePosition(GridPosition(i));
                bodies[static_cast<size_t>(i)]->MoveRotation(Math::Identity());
                bodies[static_cast<size_t>(i)]->SetVelocity(Vec3(0));
                bodies[static_cast<size_t>(i)]->SetAngularVelocity(Vec3(0));
            }
            state.ResumeTiming();
        }
        world.Step(kStep);
    }
}
BENCHMARK(BM_EngineStep500)->Unit(benchmark::kMillisecond)->Iterations(kCycle * 4);

void BM_BulletStep500(benchmark::State& state) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);  // as the engine sets it
    btBoxShape groundShape(btVector3(50, 0.5f, 50));
    groundShape.setMargin(0.04f);
    btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &groundShape));
    ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world.addRigidBody(&ground);
    btBoxShape boxShape(btVector3(0.5f, 0.5f, 0.5f));
    boxShape.setMargin(0.04f);
    btVector3 inertia;
    boxShape.calculateLocalInertia(1, inertia);
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    for (int i = 0; i < kBodies; ++i) {
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &boxShape, inertia);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
    }
    int n = 0;
    for (auto _ : state) {
        if (n++ % kCycle == 0) {
            state.PauseTiming();
            for (int i = 0; i < kBodies; ++i) {
                Vec3 p = GridPosition(i);
                btTransform tr(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
                auto& b = *bodies[static_cast<size_t>(i)];
                b.setWorldTransform(tr);
                b.setInterpolationWorldTransform(tr);
                b.setLinearVelocity(btVector3(0, 0, 0));
                b.setAngularVelocity(btVector3(0, 0, 0));
                b.activate(true);
            }
            state.ResumeTiming();
        }
        world.stepSimulation(kStep, 0);
    }
    for (auto& b : bodies) world.removeRigidBody(b.get());
    world.removeRigidBody(&ground);
}
BENCHMARK(BM_BulletStep500)->Unit(benchmark::kMillisecond)->Iterations(kCycle * 4);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithFigures(
        argc, argv,
        {
            {"BM_Raycast", "physics.raycast_us", "us", 1e-3},
            {"BM_EngineStep500/iterations:600", "physics.step_500_bodies_ms", "ms", 1e-6},
            {"BM_BulletStep500/iterations:600", "physics.step_500_bodies_bullet_ms", "ms", 1e-6},
        },
        {{"physics.overhead_ratio", "x", [](const std::map<std::string, double>& v) {
              return v.at("physics.step_500_bodies_ms") / v.at("physics.step_500_bodies_bullet_ms");
          }}});
}
