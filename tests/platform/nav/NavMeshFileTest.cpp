/*
 * Follows stored nav data from the build that writes it to the game start that reads it, using a
 * small scene in a temporary folder. BakeAtBuild loads the scene in a writing mode, and Load then
 * starts it again in a fresh world. The number of bakes in between tells whether the stored file
 * was used or the mesh was baked anew. The mode and the bake counter are shared by all worlds, so
 * tests compare counts before and after, and the mode is set back to Load after each build. A last
 * test checks the key that ties data to its geometry and settings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "NavTestLevel.h"
#include "platform/core/Assets.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshFile.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneManager.h"
#include "support/TestWorld.h"

namespace ib {
namespace {

namespace fs = std::filesystem;
constexpr double kDt = 1.0 / 60;
// The file's own header before the mesh bytes (see NavMeshFile.cpp).
constexpr size_t kFileHeader = 72;

// A scene on disk like the game's: a floor, a wall across it, the surface and one agent.
constexpr const char* kScene = R"({"entities": [
  {"name": "Floor", "navigationStatic": true, "transform": {"position": [0, -0.5, 0]},
   "components": [{"type": "BoxCollider", "size": [30, 1, 30]}]},
  {"name": "Wall", "navigationStatic": true, "transform": {"position": [0, 1.5, 0]},
   "components": [{"type": "BoxCollider", "size": [16, 3, 1]}]},
  {"name": "Level", "children": [{"name": "Nav", "components": [{"type": "NavMeshSurface", "cellSize": 0.25}]}]},
  {"name": "Walker", "transform": {"position": [3, 0, -6]}, "components": [{"type": "NavAgent"}]}
]})";

std::vector<unsigned char> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    // The iterators read the stream to its end; a file that cannot be opened gives an empty
    // vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void WriteAll(const fs::path& p, const std::vector<unsigned char>& bytes) {
    // trunc matters for the damaged files: without the old content gone, a shortened file could
    // keep its tail.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class NavMeshFileTest : public ::testing::Test {
protected:
    // The test's name is part of the folder, so tests of this fixture do not work on each other's
    // files.
    fs::path root = fs::temp_directory_path() /
                    ("ib_navfile_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());

    void SetUp() override {
        // An aborted earlier run may have left its folder, and old nav data in it would change the
        // bake counts.
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        fs::copy_file(fs::path(IB_ASSETS_DIR) / "project.json", root / "project.json");
        std::ofstream(root / "scenes/list.json") << R"({"scenes": ["NavScene"]})";
        std::ofstream(root / "scenes/NavScene.json") << kScene;
    }
    void TearDown() override {
        // The mode is static and would leak into later tests; resetting it here also covers a test
        // that ended early.
        NavMeshSurface::SetStoredData(NavMeshSurface::StoredData::Load);
        fs::remove_all(root);
    }
    // Named after the scene and the path of the surface's entity, /Level/Nav, with dots between
    // the parts.
    fs::path DataFile() const { return root / "scenes/NavScene.Level.Nav.nav"; }

    // Loads the scene into `t`, lets `edit` change it before it starts, and runs the first frame.
    void Load(test::TestWorld& t, const std::function<void(World&)>& edit = {}) {
        Assets::SetRoot(root);
        SceneManager& scenes = SceneManager::Of(t.world);
        std::string error;
        ASSERT_TRUE(scenes.LoadList(error)) << error;
        ASSERT_TRUE(scenes.LoadNow("NavScene", error)) << error;
        // Has to come between loading and the first step: the surface starts in that step and must
        // already see the changed wall or cell size.
        if (edit) edit(t.world);
        t.Step(kDt);
    }
    // What the build does: bakes the scene (every surface, or only the outdated ones) and stores
    // the result. Returns the number of bakes.
    int BakeAtBuild(NavMeshSurface::StoredData mode = NavMeshSurface::StoredData::WriteAll) {
        // Set before the scene is loaded, because the surface acts on the mode when it starts.
        NavMeshSurface::SetStoredData(mode);
        const int bakes = NavMeshBuilder::bakeCount();
        {
            // The inner block ends this world before the mode goes back to Load.
            test::TestWorld t;
            Load(t);
            EXPECT_EQ(t.log.Count(LogLevel::Warn), 0u);
        }
        NavMeshSurface::SetStoredData(NavMeshSurface::StoredData::Load);
        EXPECT_TRUE(fs::exists(DataFile()));
        return NavMeshBuilder::bakeCount() - bakes;
    }
    static NavMesh& Nav(test::TestWorld& t) { return NavMesh::Of(t.world); }
};

TEST_F(NavMeshFileTest, StoredDataLoadsWithoutABake) {
    BakeAtBuild();
    test::TestWorld t;
    // Read after BakeAtBuild, so that only bakes made by this load would count.
    const int bakes = NavMeshBuilder::bakeCount();
    Load(t);
    EXPECT_EQ(NavMeshBuilder::bakeCount(), bakes);
    ASSERT_TRUE(Nav(t).loaded());
    EXPECT_EQ(Nav(t).agentCount(), 1);
    EXPECT_EQ(t.log.Count(LogLevel::Warn), 0u);
}

TEST_F(NavMeshFileTest, TheBuildBakesAgainOnlyWhatIsMissingOrDamaged) {
    EXPECT_EQ(BakeAtBuild(NavMeshSurface::StoredData::WriteOutdated), 1) << "none stored yet";
    EXPECT_EQ(BakeAtBuild(NavMeshSurface::StoredData::WriteOutdated), 0) << "up to date";
    std::vector<unsigned char> bytes = ReadAll(DataFile());
    // One byte short is already enough to make the file outdated for the build.
    bytes.resize(bytes.size() - 1);
    WriteAll(DataFile(), bytes);
    EXPECT_EQ(BakeAtBuild(NavMeshSurface::StoredData::WriteOutdated), 1) << "damaged";
    // The file is up to date at this point, so the one bake comes from WriteAll alone.
    EXPECT_EQ(BakeAtBuild(NavMeshSurface::StoredData::WriteAll), 1) << "a full bake";
    test::TestWorld t;
    const int bakes = NavMeshBuilder::bakeCount();
    Load(t);
    EXPECT_EQ(NavMeshBuilder::bakeCount(), bakes);
}

TEST_F(NavMeshFileTest, MissingStaleOrDamagedDataBakesAtLoadWithOneWarning) {
    struct Case {
        const char* name;
        std::function<void(std::vector<unsigned char>&)> damage;  // the stored file; null removes it
        std::function<void(World&)> edit;                         // the scene before it starts
        const char* logged;
    };
    auto moveWall = [](World& w) { w.Find("/Wall")->transform().SetPosition({2, 1.5f, 0}); };
    auto coarser = [](World& w) { w.Find("/Level/Nav")->GetComponent<NavMeshSurface>()->cellSize = 0.3f; };
    // The damaging functions overwrite chosen bytes: 0 is in the file's magic, 4 is the start of
    // its format version, and kFileHeader is the first byte of the mesh. 24 bytes into the mesh
    // lies its polygon count. The two stale cases leave the file intact and change the scene
    // instead.
    const std::vector<Case> cases{
        {"missing", nullptr, {}, "no stored nav data"},
        {"geometry moved", [](auto&) {}, moveWall, "stale"},
        {"settings changed", [](auto&) {}, coarser, "stale"},
        {"cut short", [](auto& b) { b.resize(b.size() - 16); }, {}, "size does not match"},
        {"header only", [](auto& b) { b.resize(40); }, {}, "too short"},
        {"not a nav file", [](auto& b) { b[0] = 'X'; }, {}, "not a nav data file"},
        {"newer format", [](auto& b) { b[4] = 99; }, {}, "format version 99"},
        {"mesh magic", [](auto& b) { b[kFileHeader] ^= 0xff; }, {}, "the mesh is damaged"},
        {"mesh polygon count", [](auto& b) { b[kFileHeader + 24] += 1; }, {}, "the mesh is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Writes a good file again, so the damage of one case does not carry over to the next.
        BakeAtBuild();
        // An empty function converts to false, which is how the missing case asks for the file to
        // be removed.
        if (c.damage) {
            std::vector<unsigned char> bytes = ReadAll(DataFile());
            c.damage(bytes);
            WriteAll(DataFile(), bytes);
        } else {
            fs::remove(DataFile());
        }
        test::TestWorld t;
        const int bakes = NavMeshBuilder::bakeCount();
        Load(t, c.edit);
        // Bad data must cost exactly one bake and still end with a working mesh and the agent on
        // it.
        EXPECT_EQ(NavMeshBuilder::bakeCount(), bakes + 1);
        EXPECT_TRUE(Nav(t).loaded());
        EXPECT_EQ(Nav(t).agentCount(), 1);
        EXPECT_EQ(t.log.Count(LogLevel::Warn), 1u);
        // The single warning has to name both the cause and the consequence.
        EXPECT_TRUE(t.log.Contains(c.logged) && t.log.Contains("baking it at load"));
        EXPECT_EQ(t.Errors(), 0u);
    }
}

TEST_F(NavMeshFileTest, AgentsWalkTheSamePathsOnStoredAndFreshlyBakedMeshes) {
    BakeAtBuild();
    test::TestWorld stored;
    Load(stored);
    // Removed only after the first world has loaded it, so the second world has nothing to read
    // and bakes for itself.
    fs::remove(DataFile());
    test::TestWorld fresh;
    Load(fresh);
    ASSERT_TRUE(Nav(stored).loaded());
    ASSERT_TRUE(Nav(fresh).loaded());
    EXPECT_EQ(Nav(stored).polygonCount(), Nav(fresh).polygonCount());

    std::vector<Vec3> a, b;
    ASSERT_TRUE(Nav(stored).CalculatePath({-3, 0, -6}, {4, 0, 7}, a));
    ASSERT_TRUE(Nav(fresh).CalculatePath({-3, 0, -6}, {4, 0, 7}, b));
    EXPECT_GT(a.size(), 2u) << "goes around the wall";
    // Exact equality of floats is intended: both meshes must lead to the same corners, not just
    // similar ones.
    EXPECT_EQ(a, b);

    NavAgent& x = *stored.world.Find("/Walker")->GetComponent<NavAgent>();
    NavAgent& y = *fresh.world.Find("/Walker")->GetComponent<NavAgent>();
    ASSERT_TRUE(x.SetDestination({3, 0, 6}));
    ASSERT_TRUE(y.SetDestination({3, 0, 6}));
    // 480 frames are 8 seconds, stepped in turn so that both agents are compared at the same
    // moment.
    for (int i = 0; i < 480; ++i) {
        stored.Step(kDt);
        fresh.Step(kDt);
        // ASSERT stops at the first frame that differs; the frames after it would only repeat the
        // failure.
        ASSERT_EQ(x.transform().position(), y.transform().position()) << "frame " << i;
    }
    EXPECT_LT(glm::distance(x.transform().position(), Vec3(3, 0, 6)), 0.5f);
}

TEST(NavMeshKeyTest, FollowsTheGeometryAndTheSettingsButNotRoundingNoise) {
    const test::NavTestLevel level;
    const NavBakeSettings settings;
    const uint64_t key = NavMeshFile::Key(level.vertices, level.indices, settings);
    struct Case {
        const char* name;
        std::function<void(std::vector<Vec3>&, std::vector<int>&, NavBakeSettings&)> change;
        bool same;
    };
    // Swapping the first two indices reverses the winding of the first triangle, and the added
    // triangle uses existing vertices only, so in both cases the key must change through the
    // indices alone. A shift of 1e-6 is noise and keeps the key, while 0.01 changes it.
    const std::vector<Case> cases{
        {"a millionth off", [](auto& v, auto&, auto&) { v[3].x += 1e-6f; }, true},
        {"a vertex moved", [](auto& v, auto&, auto&) { v[3].x += 0.01f; }, false},
        {"triangles reordered", [](auto&, auto& i, auto&) { std::swap(i[0], i[1]); }, false},
        {"a triangle more",
         [](auto&, auto& i, auto&) {
             i.insert(i.end(), {0, 1, 2});
         },
         false},
        {"agent radius", [](auto&, auto&, auto& s) { s.agentRadius = 0.6f; }, false},
        {"cell height", [](auto&, auto&, auto& s) { s.cellHeight = 0.2f; }, false},
    };
    for (const Case& c : cases) {
        // Fresh copies for each case, so one change is measured at a time against the same key.
        std::vector<Vec3> v = level.vertices;
        std::vector<int> i = level.indices;
        NavBakeSettings s = settings;
        c.change(v, i, s);
        EXPECT_EQ(NavMeshFile::Key(v, i, s) == key, c.same) << c.name;
    }
}

}  // namespace
}  // namespace ib
