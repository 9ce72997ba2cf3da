/*
 * Runs the crates and walkers straight through Bullet and Detour, with no entities in between.
 * Physics owns the Bullet world and its bodies, Crowd owns a mesh, a query and a crowd, and each
 * is created only when its count is above zero. The constructor runs two untimed frames and then
 * puts the pile back. Frame advances whichever of the two exist, resetting the pile at intervals.
 */
#include "RawScene.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <btBulletDynamicsCommon.h>

#include <cstring>
#include <vector>

#include "OverheadLevel.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/internal/CrowdSettings.h"

namespace ib::bench {

// Bullet keeps plain pointers to these parts, so the declaration order matters: the world is built
// after the dispatcher, broadphase and solver it uses, and destroyed before them.
struct RawScene::Physics {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // btBoxShape takes half extents, so this is the 100 × 1 × 100 ground.
    btBoxShape groundShape{btVector3(50, 0.5f, 50)};
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    std::unique_ptr<btRigidBody> ground;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    explicit Physics(int crates) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);  // as the engine sets it
        groundShape.setMargin(0.04f);
        ground =
            std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &groundShape));
        ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world.addRigidBody(ground.get());
        boxShape.setMargin(0.04f);
        btVector3 inertia;
        boxShape.calculateLocalInertia(1, inertia);
        for (int i = 0; i < crates; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &boxShape, inertia);
            bodies.push_back(std::make_unique<btRigidBody>(info));
            world.addRigidBody(bodies.back().get());
        }
        Reset();
    }
    // The bodies are declared after the world and so are destroyed before it. They have to leave
    // it first, or its destructor would walk over dangling pointers.
    ~Physics() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        world.removeRigidBody(ground.get());
    }
    void Reset() {
        for (size_t i = 0; i < bodies.size(); ++i) {
            const Vec3 p = OverheadLevel::CratePosition(static_cast<int>(i));
            btTransform tr(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
            btRigidBody& b = *bodies[i];
            b.setWorldTransform(tr);
            // setWorldTransform doesn't touch Bullet's separate interpolation transform, so that
            // is moved as well.
            b.setInterpolationWorldTransform(tr);
            b.setLinearVelocity(btVector3(0, 0, 0));
            b.setAngularVelocity(btVector3(0, 0, 0));
            // Crates that came to rest may be asleep, and Bullet doesn't move sleeping bodies.
            // Forcing activation also clears their rest timer, so they fall again.
            b.activate(true);
        }
    }
};

// The same mesh, capacity, agent settings and trips as the engine's crowd.
struct RawScene::Crowd {
    dtNavMesh* mesh = dtAllocNavMesh();
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    dtCrowd* crowd = dtAllocCrowd();

    explicit Crowd(int agents) {
        const NavMeshData& data = OverheadLevel::Baked();
        // DT_TILE_FREE_DATA makes the mesh free its buffer with dtFree, so it gets its own dtAlloc
        // copy and the shared baked data stays intact.
        auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data.bytes.size()), DT_ALLOC_PERM));
        std::memcpy(copy, data.bytes.data(), data.bytes.size());
        mesh->init(copy, static_cast<int>(data.bytes.size()), DT_TILE_FREE_DATA);
        query->init(mesh, 2048);
        // 100 agents give a capacity of 128, and 1000 give 1024.
        int capacity = 64;  // the engine's crowd grows by doubling from 64
        while (capacity < agents) capacity *= 2;
        crowd->init(capacity, CrowdSettings::InitRadius(data.settings.agentRadius), mesh);
        CrowdSettings::ApplyAvoidance(*crowd);

        // Every agent walks (the engine's standing agents are not steered, but none stands here).
        const NavAgent defaults;
        const dtCrowdAgentParams p =
            CrowdSettings::AgentParams(defaults.radius, defaults.height, defaults.acceleration,
                                       defaults.speed, CrowdSettings::kMediumAvoidance);
        dtQueryFilter filter;
        const float ext[3] = {5, 5, 5};
        for (const OverheadLevel::Trip& t : OverheadLevel::Trips(agents)) {
            const int idx = crowd->addAgent(&t.from.x, &p);
            dtPolyRef ref = 0;
            float target[3];
            // requestMoveTarget needs the polygon as well as the point, so the goal is looked up
            // again here.
            query->findNearestPoly(&t.to.x, ext, &filter, &ref, target);
            crowd->requestMoveTarget(idx, ref, target);
        }
    }
    // The crowd and the query both point at the mesh, so it is freed last.
    ~Crowd() {
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
};

RawScene::RawScene(int crates, int agents) {
    if (crates > 0) physics_ = std::make_unique<Physics>(crates);
    if (agents > 0) crowd_ = std::make_unique<Crowd>(agents);
    // As the engine scene starts: two frames before the timing.
    for (int i = 0; i < 2; ++i) {
        // With 0 substeps Bullet advances once by exactly the time given, instead of splitting it
        // into its own fixed steps.
        if (physics_) physics_->world.stepSimulation(OverheadLevel::kStep, 0);
        if (crowd_) crowd_->crowd->update(OverheadLevel::kStep, nullptr);
    }
    if (physics_) physics_->Reset();
}

// Defined here because unique_ptr needs the complete Physics and Crowd types to delete them.
RawScene::~RawScene() = default;

void RawScene::Frame(float dt, benchmark::State& state) {
    // Counted as in EngineScene::Frame, so both sides reset on the same calls.
    if (physics_ && ++frame_ % OverheadLevel::kCycle == 0) {
        state.PauseTiming();
        physics_->Reset();
        state.ResumeTiming();
    }
    if (physics_) physics_->world.stepSimulation(dt, 0);
    if (crowd_) crowd_->crowd->update(dt, nullptr);
}

}  // namespace ib::bench
