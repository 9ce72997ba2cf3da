/*
 * Builds scenes from box colliders and lets a NavMeshSurface bake them when the world takes its
 * first step. One test checks which colliders count as ground, the other that an agent may start
 * before the surface and takes over its entity's Rigidbody while it exists. Everything that
 * affects the bake has to be set before that first step.
 */
#include <gtest/gtest.h>

#include "NavTestLevel.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestWorld.h"

namespace ib {
namespace {

constexpr double kDt = 1.0 / 60;

class NavMeshSurfaceTest : public ::testing::Test {
protected:
    test::TestWorld t;

    // The box is centred on its position, so its top lies at center.y + size.y / 2.
    BoxCollider& Block(const char* name, const Vec3& center, const Vec3& size, bool navStatic = true) {
        Entity& e = t.Create(name);
        e.transform().SetPosition(center);
        e.SetNavigationStatic(navStatic);
        BoxCollider& c = e.AddComponent<BoxCollider>();
        c.size = size;
        return c;
    }
    // 1 m thick and centred at -0.5, which puts the top at height 0.
    void Floor() { Block("Floor", {0, -0.5f, 0}, {30, 1, 30}); }
};

TEST_F(NavMeshSurfaceTest, BakesOnlyTheActiveSolidNavigationStaticColliders) {
    Floor();
    // Platforms 6 × 6 whose tops are 2 m up; which of them get walkable tops?
    struct Case {
        const char* name;
        float x;
        bool navStatic, trigger, active, walkable;
    };
    const Case cases[] = {
        {"Static", -9, true, false, true, true},
        {"NotStatic", -3, false, false, true, false},
        {"Trigger", 3, true, true, true, false},
        {"Inactive", 9, true, false, false, false},
    };
    // Each box is 5 m wide with centres 6 m apart, leaving a gap of 1 m, so a query above one does
    // not reach its neighbour.
    for (const Case& c : cases) {
        BoxCollider& b = Block(c.name, {c.x, 1.5f, 8}, {5, 1, 5}, c.navStatic);
        b.isTrigger = c.trigger;
        b.entity().SetActive(c.active);
    }
    t.Create("Nav").AddComponent<NavMeshSurface>();
    t.Step(kDt);

    NavMesh* nav = t.world.GetService<NavMesh>();
    ASSERT_NE(nav, nullptr);
    ASSERT_TRUE(nav->loaded());
    Vec3 p;
    EXPECT_TRUE(nav->SamplePosition({0, 0, -8}, 0.5f, p)) << "the floor";
    // The query starts at the platform's top and reaches 0.3 m, far too little to find the floor 2
    // m below, so a hit can only be the platform.
    for (const Case& c : cases) EXPECT_EQ(nav->SamplePosition({c.x, 2, 8}, 0.3f, p), c.walkable) << c.name;
    EXPECT_EQ(t.Errors(), 0u);
}

TEST_F(NavMeshSurfaceTest, AgentStartingFirstBakesTheSceneAndDrivesItsBodyKinematically) {
    Entity& enemy = t.Create("Enemy");  // starts before the surface does
    enemy.transform().SetPosition({0, 1, -6});
    Rigidbody& body = enemy.AddComponent<Rigidbody>();
    NavAgent& agent = enemy.AddComponent<NavAgent>();
    Floor();
    Block("Wall", {0, 1.5f, 0}, {16, 3, 1});
    NavMeshSurface& surface = t.Create("Nav").AddComponent<NavMeshSurface>();
    surface.cellSize = 0.25f;

    t.Step(kDt);
    ASSERT_TRUE(agent.isOnNavMesh());
    EXPECT_TRUE(body.isKinematic);
    // Placed at height 1 but expected near 0: starting has to put the entity down on the mesh.
    EXPECT_NEAR(enemy.transform().position().y, 0, 0.15f);

    ASSERT_TRUE(agent.SetDestination({0, 0, 6}));
    bool crossedWall = false;
    // At most 1200 steps, that is 20 seconds.
    for (int i = 0; i < 60 * 20 && (agent.pathPending() || agent.remainingDistance() > 0.06f); ++i) {
        t.Step(kDt);
        crossedWall |= test::NavTestLevel::InWall(enemy.transform().position());
    }
    EXPECT_FALSE(crossedWall);
    EXPECT_LT(glm::distance(enemy.transform().position(), Vec3(0, 0, 6)), 0.2f);

    // Destroys the component only; the entity and its body remain, so the body can still be
    // checked afterwards.
    t.world.Destroy(agent);
    t.Step(kDt);
    EXPECT_FALSE(body.isKinematic) << "handed back to the simulation";
    EXPECT_EQ(t.Errors(), 0u);
}

}  // namespace
}  // namespace ib
