#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "combat/AIRobotCharacter.h"
#include "combat/Patrol.h"
#include "level/LevelManager.h"
#include "platform/input/InputSystem.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshSurface.h"
#include "player/Health.h"
#include "tutorial/TutorialManager.h"

namespace ib {
namespace {

class LevelNavDataTest : public test::SceneFixture {};

// The build baked every level's walkable surface: entering a level with foot soldiers loads the
// stored mesh, bakes nothing and puts every soldier on it.
TEST_F(LevelNavDataTest, LevelsWithSoldiersLoadTheBuildsNavDataWithoutABake) {
    EnterLevel(1, 1.0 / 60);
    const int levels = static_cast<int>(t.world.FindFirst<LevelManager>()->Levels.size());
    int withSoldiers = 0;
    for (int level = 1; level <= levels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        t.log.Clear();
        const int bakes = NavMeshBuilder::bakeCount();
        EnterLevel(level, 1.0 / 60);
        const std::vector<Ref<NavAgent>> soldiers = t.world.FindAll<NavAgent>();
        if (soldiers.empty()) continue;
        ++withSoldiers;
        EXPECT_EQ(NavMeshBuilder::bakeCount(), bakes);
        EXPECT_FALSE(t.log.Contains("NavMeshSurface")) << "no warning about the nav data";
        ASSERT_TRUE(NavMesh::Of(t.world).loaded());
        for (const Ref<NavAgent>& s : soldiers) EXPECT_TRUE(s->isOnNavMesh()) << s->entity().Path();
    }
    EXPECT_GT(withSoldiers, 0);
    EXPECT_EQ(t.Errors(), 0u);
}

}  // namespace
}  // namespace ib

namespace ib {
namespace {

class LevelReachTest : public test::SceneFixture {
protected:
    // Enters `level` as a player meets it: level 1 once its tutorial has handed over.
    void Enter(int level) {
        EnterLevel(level, 1.0 / 60);
        if (Ref<TutorialManager> tutorial = t.world.FindFirst<TutorialManager>();
            tutorial && tutorial->entity().activeSelf()) {
            tutorial->levelStart();
            t.Step(1.0 / 60);
        }
    }
};

// A hero (or a bot) walking the level's surface reaches every enemy from the spawn: the baked mesh
// follows the ramps, roofs and bridges up to them, and none stands inside a block or off the mesh.
TEST_F(LevelReachTest, EveryEnemyCanBeReachedOnFootFromTheSpawn) {
    Enter(1);
    const int levels = static_cast<int>(t.world.FindFirst<LevelManager>()->Levels.size());
    int withSurface = 0;
    for (int level = 1; level <= levels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const int bakes = NavMeshBuilder::bakeCount();
        Enter(level);
        const LevelManager& manager = *t.world.FindFirst<LevelManager>();
        const Entity& content = *manager.Levels.at(static_cast<size_t>(level - 1)).LevelObject;
        if (content.GetComponentsInChildren<NavMeshSurface>().empty()) continue;
        ++withSurface;
        EXPECT_EQ(NavMeshBuilder::bakeCount(), bakes) << "the build's nav data is loaded, not baked";
        NavMesh& nav = NavMesh::Of(t.world);
        ASSERT_TRUE(nav.loaded());
        const Vec3 start = manager.PlayerMain->transform().position();
        std::vector<Ref<Entity>> enemies;
        for (const Ref<AIRobotCharacter>& r : content.GetComponentsInChildren<AIRobotCharacter>())
            enemies.push_back(&r->entity());
        for (const Ref<Patrol>& p : content.GetComponentsInChildren<Patrol>())
            enemies.push_back(&p->entity());
        ASSERT_FALSE(enemies.empty());
        std::vector<Vec3> corners;
        for (const Ref<Entity>& enemy : enemies) {
            const Vec3 at = enemy->transform().position();
            ASSERT_TRUE(nav.CalculatePath(start, at, corners)) << enemy->Path();
            const Vec3 end = corners.back();
            EXPECT_LT(glm::length(Vec3(end.x - at.x, 0, end.z - at.z)), 1.5f)
                << enemy->Path() << " is out of reach";
            EXPECT_LT(std::abs(end.y - at.y), 1.0f) << enemy->Path() << " stands off the walkable surface";
        }
    }
    EXPECT_GE(withSurface, 10);
}

// The ramps carry the hero too: walking straight up the tower's first ramp ends on its first tier.
TEST_F(LevelReachTest, TheHeroWalksUpARampOntoTheTowersFirstTier) {
    PlayLevel(12);
    HoldRobots();
    Entity& gorilla = E("/Player/Gorilla");
    gorilla.transform().SetPosition({0, 0, 13});  // below the ramp's foot, facing up it
    Run(0.5);
    InputSystem::Of(t.world).PressKey(Key::W);
    Run(7.0);  // at a walk
    InputSystem::Of(t.world).ReleaseKey(Key::W);
    Run(0.5);
    const Vec3 at = gorilla.transform().position();
    EXPECT_GT(at.z, 24) << "past the ramp's top";
    EXPECT_NEAR(at.y, 3, 0.3f) << "standing on the tier";
}

// A robot chases along the walkable surface: up the ramp to a hero waiting on the first tier.
TEST_F(LevelReachTest, ARobotFollowsTheHeroUpTheRamp) {
    PlayLevel(12);
    Health& hero = E("/Player").RequireComponent<Health>();
    hero.startingHealth = 1e6f;  // the test watches the robot, not the hero's fate
    hero.SetCurrentHealth(1e6f);
    E("/Player/Gorilla").transform().SetPosition({0, 3, 27});
    Entity& robot = E("/Levels/Level12/Robot1");
    bool arrived = false;
    for (int i = 0; i < 12 * 60 && !arrived; ++i) {
        t.Step(1.0 / 60);
        arrived = robot.RequireComponent<AIRobotCharacter>().mode() == AIRobotCharacter::Mode::WindUp;
    }
    EXPECT_TRUE(arrived) << "the robot stands at " << robot.transform().position().x << ", "
                         << robot.transform().position().y << ", " << robot.transform().position().z;
    EXPECT_GT(robot.transform().position().y, 2.5f);
}

}  // namespace
}  // namespace ib
