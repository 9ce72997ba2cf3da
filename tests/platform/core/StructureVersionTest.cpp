// The world's structure version changes exactly when the scene's structure does, and its hierarchy
// version when the structure does other than by switching entities on or off, so caches of the scene
// can check them instead of walking every entity each frame.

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
    void (*apply)(Scene& s);
    bool changes;
    // Whether the hierarchy version changes too: the same, but for switching entities on and off.
    bool hierarchyChanges;
};

const Action kActions[] = {
    {"CreateAnEntity", [](Scene& s) { s.t.Create("D", &s.c); }, true, true},
    {"AdoptATree", [](Scene& s) { s.t.world.Adopt(std::make_unique<Entity>("Loose")); }, true, true},
    {"DestroyAnEntity", [](Scene& s) { s.t.world.Destroy(s.c); }, true, true},
    {"DeactivateAParent", [](Scene& s) { s.a.SetActive(false); }, true, false},
    {"ReparentAnEntity", [](Scene& s) { s.b.SetParent(&s.c); }, true, true},
    {"AddAComponent", [](Scene& s) { s.c.AddComponent<Marker>(); }, true, true},
    {"DestroyAComponent", [](Scene& s) { s.t.world.Destroy(s.marker); }, true, true},
    {"ClearTheWorld", [](Scene& s) { s.t.world.Clear(); }, true, true},
    {"DeactivateAnInactiveChild",
     [](Scene& s) {
         s.a.SetActive(false);
         const uint64_t v = s.t.world.structureVersion();
         s.b.SetActive(false);  // already inactive in the hierarchy
         EXPECT_EQ(s.t.world.structureVersion(), v);
     },
     true, false},
    {"MoveTurnAndScale",
     [](Scene& s) {
         s.b.transform().SetPosition(Vec3(1, 2, 3));
         s.b.transform().Rotate(Vec3(0, 45, 0));
         s.a.transform().SetLocalScale(Vec3(2));
     },
     false, false},
    {"RenameRetagAndRelayer",
     [](Scene& s) {
         s.a.SetName("Renamed");
         s.a.SetTag("Player");
         s.a.SetLayer(3);
     },
     false, false},
    {"ActivateAnActiveEntity", [](Scene& s) { s.a.SetActive(true); }, false, false},
    {"ReparentUnderTheSameParent", [](Scene& s) { s.b.SetParent(&s.a); }, false, false},
    {"StepFramesWithNothingHappening", [](Scene& s) { s.t.Step(1.0 / 60, 5); }, false, false},
    {"DestroyADestroyedEntity",
     [](Scene& s) {
         s.t.world.Destroy(s.c);
         const uint64_t v = s.t.world.structureVersion();
         s.t.world.Destroy(s.c);
         EXPECT_EQ(s.t.world.structureVersion(), v);
     },
     true, true},
};

class StructureVersion : public ::testing::TestWithParam<Action> {};

TEST_P(StructureVersion, ChangesExactlyWhenTheStructureDoes) {
    Scene s;
    s.t.Step(1.0 / 60);
    const uint64_t before = s.t.world.structureVersion(), tree = s.t.world.hierarchyVersion();
    GetParam().apply(s);
    EXPECT_EQ(s.t.world.structureVersion() != before, GetParam().changes);
    EXPECT_EQ(s.t.world.hierarchyVersion() != tree, GetParam().hierarchyChanges);
}

INSTANTIATE_TEST_SUITE_P(Actions, StructureVersion, ::testing::ValuesIn(kActions),
                         [](const ::testing::TestParamInfo<Action>& p) { return std::string(p.param.name); });

}  // namespace
