// The world's structure version changes exactly when the scene's structure does, so caches of the
// scene can check it instead of walking every entity each frame.

#include <gtest/gtest.h>

#include "support/TestWorld.h"

using namespace ib;

namespace {

struct Marker : Behaviour {};

// Members initialise in declaration order, which this relies on: the world exists before its
// entities, A before its child B, and B before its marker. The references dangle once their target
// is torn down, so an action must not use them after that.
struct Scene {
    test::TestWorld t;
    Entity& a = t.Create("A");
    Entity& b = t.Create("B", &a);
    Entity& c = t.Create("C");
    Marker& marker = b.AddComponent<Marker>();
};

struct Action {
    const char* name;
    // A plain function pointer takes only lambdas without captures, so an action reaches
    // everything through the Scene.
    void (*apply)(Scene& s);
    bool changes;
};

const Action kActions[] = {
    {"CreateAnEntity", [](Scene& s) { s.t.Create("D", &s.c); }, true},
    {"AdoptATree", [](Scene& s) { s.t.world.Adopt(std::make_unique<Entity>("Loose")); }, true},
    {"DestroyAnEntity", [](Scene& s) { s.t.world.Destroy(s.c); }, true},
    {"DeactivateAParent", [](Scene& s) { s.a.SetActive(false); }, true},
    {"ReparentAnEntity", [](Scene& s) { s.b.SetParent(&s.c); }, true},
    {"AddAComponent", [](Scene& s) { s.c.AddComponent<Marker>(); }, true},
    {"DestroyAComponent", [](Scene& s) { s.t.world.Destroy(s.marker); }, true},
    {"ClearTheWorld", [](Scene& s) { s.t.world.Clear(); }, true},
    {"DeactivateAnInactiveChild",
     [](Scene& s) {
         // Deactivating A changes the version, which accounts for the `true` of this case. The
         // expectation inside then shows that the second call adds nothing.
         s.a.SetActive(false);
         const uint64_t v = s.t.world.structureVersion();
         s.b.SetActive(false);  // already inactive in the hierarchy
         EXPECT_EQ(s.t.world.structureVersion(), v);
     },
     true},
    {"MoveTurnAndScale",
     [](Scene& s) {
         s.b.transform().SetPosition(Vec3(1, 2, 3));
         s.b.transform().Rotate(Vec3(0, 45, 0));
         s.a.transform().SetLocalScale(Vec3(2));
     },
     false},
    {"RenameRetagAndRelayer",
     [](Scene& s) {
         s.a.SetName("Renamed");
         s.a.SetTag("Player");
         s.a.SetLayer(3);
     },
     false},
    {"ActivateAnActiveEntity", [](Scene& s) { s.a.SetActive(true); }, false},
    {"ReparentUnderTheSameParent", [](Scene& s) { s.b.SetParent(&s.a); }, false},
    {"StepFramesWithNothingHappening", [](Scene& s) { s.t.Step(1.0 / 60, 5); }, false},
    {"DestroyADestroyedEntity",
     [](Scene& s) {
         // Same pattern: the first Destroy counts, and the repeat before the frame's end leaves
         // the version alone.
         s.t.world.Destroy(s.c);
         const uint64_t v = s.t.world.structureVersion();
         s.t.world.Destroy(s.c);
         EXPECT_EQ(s.t.world.structureVersion(), v);
     },
     true},
};

class StructureVersion : public ::testing::TestWithParam<Action> {};

TEST_P(StructureVersion, ChangesExactlyWhenTheStructureDoes) {
    Scene s;
    // Runs one frame before the baseline is read, so nothing the first frame does is put down to
    // the action.
    s.t.Step(1.0 / 60);
    const uint64_t before = s.t.world.structureVersion();
    GetParam().apply(s);
    // Compares whether the version moved, not by how much, so an action may raise it more than
    // once.
    EXPECT_EQ(s.t.world.structureVersion() != before, GetParam().changes);
}

INSTANTIATE_TEST_SUITE_P(Actions, StructureVersion, ::testing::ValuesIn(kActions),
                         [](const ::testing::TestParamInfo<Action>& p) { return std::string(p.param.name); });

}  // namespace
