#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "level/LevelManager.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshSurface.h"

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
