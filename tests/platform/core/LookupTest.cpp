/*
 * Checks how components and entities are found, how a singleton is cached and refound, and how
 * local and world transforms agree. The Lookups fixture builds one tree with an inactive branch,
 * so a search that wrongly includes or skips inactive entities returns a different object. The
 * singleton and transform tests each build a world of their own.
 */
#include <gtest/gtest.h>

#include "platform/core/Reflection.h"
#include "platform/core/SingletonPattern.h"
#include "support/TestWorld.h"

using namespace ib;

namespace {

struct Health : Behaviour {
    int hp = 100;
};
// Not a Behaviour, so a lookup by this type has to cast each component across to the interface.
struct Killable {
    virtual ~Killable() = default;
    virtual void Die() = 0;
};
struct Body : Behaviour, Killable {
    int deaths = 0;
    void Die() override { ++deaths; }
};

class Lookups : public ::testing::Test {
protected:
    // Root ─ Arm (inactive) ─ Hand[Body]
    //      └ Leg ─ Foot[Body, Health]
    void SetUp() override {
        root = &t.Create("Root");
        root->SetTag("Player");
        arm = &t.Create("Arm", root);
        hand = &t.Create("Hand", arm);
        hand->AddComponent<Body>();
        // Hand itself stays set to active and is inactive only through its parent, so the lookups
        // must test activity in the hierarchy.
        arm->SetActive(false);
        leg = &t.Create("Leg", root);
        foot = &t.Create("Foot", leg);
        foot->AddComponent<Body>();
        foot->AddComponent<Health>();
    }
    test::TestWorld t;
    // Non-owning: the entities belong to `t` and go with it.
    Entity *root, *arm, *hand, *leg, *foot;
};

TEST_F(Lookups, ComponentLookupsFollowHierarchyAndActivity) {
    EXPECT_FALSE(root->GetComponent<Body>());
    // The upward search begins at the entity itself, so Foot finds its own Health. Root, on the
    // next line, has no ancestor to find one on.
    EXPECT_EQ(foot->GetComponentInParent<Health>().Get(), &foot->RequireComponent<Health>());
    EXPECT_FALSE(root->GetComponentInParent<Health>());
    // Depth-first, skipping the inactive arm.
    EXPECT_EQ(root->GetComponentInChildren<Body>().Get(), &foot->RequireComponent<Body>());
    // Passing true admits inactive entities. Arm was created before Leg, so depth-first order now
    // meets Hand first.
    EXPECT_EQ(root->GetComponentInChildren<Body>(true).Get(), &hand->RequireComponent<Body>());
    // Interfaces are found too.
    EXPECT_EQ(dynamic_cast<Body*>(root->GetComponentInChildren<Killable>().Get()),
              &foot->RequireComponent<Body>());
    EXPECT_EQ(t.world.FindAll<Body>().size(), 1u);
    EXPECT_EQ(t.world.FindFirst<Body>().Get(), &foot->RequireComponent<Body>());
    EXPECT_THROW(root->RequireComponent<Health>(), MissingComponent);
}

TEST_F(Lookups, EntityLookupsByNamePathTagAndChild) {
    EXPECT_EQ(t.world.Find("Foot").Get(), foot);
    EXPECT_FALSE(t.world.Find("Hand"));                     // by name: active only
    EXPECT_EQ(t.world.Find("/Root/Arm/Hand").Get(), hand);  // by path: inactive too
    EXPECT_FALSE(t.world.Find("/Root/Nope"));
    EXPECT_EQ(t.world.FindWithTag("Player").Get(), root);
    EXPECT_EQ(root->FindChild("Leg").Get(), leg);
    EXPECT_FALSE(root->FindChild("Foot"));  // direct children only
    EXPECT_EQ(foot->Path(), "/Root/Leg/Foot");
    // Root has two children, so index 5 throws and does not return null.
    EXPECT_THROW(root->child(5), std::out_of_range);
}

struct Manager : SingletonPattern<Manager> {
    int value = 0;
};

TEST(Singleton, CachedWhileAliveRefoundAfterReloadCreatedWhenAbsent) {
    test::TestWorld t;
    Entity& e = t.Create("Level");
    auto& m = e.AddComponent<Manager>();
    EXPECT_EQ(&Manager::Instance(), &m);
    e.SetActive(false);
    EXPECT_EQ(&Manager::Instance(), &m);  // the cache holds even after deactivation

    t.world.Clear();  // a reload: the next access finds the new scene's component
    auto& fresh = t.Create("Level").AddComponent<Manager>();
    EXPECT_EQ(&Manager::Instance(), &fresh);

    t.world.Clear();
    // Instance() takes no world, yet the entity it makes lands in `t`, as the count of 1 below
    // shows.
    Manager& made = Manager::Instance();  // none: a new entity with a fresh one
    EXPECT_EQ(made.entity().name(), "Manager");
    EXPECT_TRUE(made.entity().activeInHierarchy());
    EXPECT_EQ(t.world.entityCount(), 1u);
}

TEST(TransformHierarchy, WorldAndLocalValuesAgree) {
    test::TestWorld t;
    Entity& parent = t.Create("P");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    Entity& child = t.Create("C", &parent);
    child.transform().SetLocalPosition({0, 0, 1});
    // Local forward of a parent turned 90° about y is world +x; scale 2 doubles the offset.
    Vec3 p = child.transform().position();
    EXPECT_NEAR(p.x, 12, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);
    EXPECT_NEAR(child.transform().forward().x, 1, 1e-5);
    Vec3 back = parent.transform().InverseTransformPoint(p);
    EXPECT_NEAR(back.z, 1, 1e-5);
    // Reparenting keeps the world pose.
    child.SetParent(nullptr);
    EXPECT_NEAR(child.transform().position().x, 12, 1e-4);
    // Without a parent, local and world position are the same, so the local value jumps from (0,
    // 0, 1) to the world one.
    EXPECT_NEAR(child.transform().localPosition().x, 12, 1e-4);
    // The target lies straight along +z from (12, 0, 0), so forward must swing there from +x.
    child.transform().LookAt({12, 0, 5});
    EXPECT_NEAR(child.transform().forward().z, 1, 1e-5);
}

}  // namespace
