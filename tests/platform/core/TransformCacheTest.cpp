// World transforms are cached: after any move, rotation, scale change or reparenting, anywhere up
// the tree, every world value below reads as if computed from scratch.

#include <gtest/gtest.h>

#include <memory>

#include "support/TestWorld.h"

using namespace ib;

namespace {

// The world matrix from scratch: the local matrices up the parent chain.
Mat4 FromScratch(const Entity& e) {
    Mat4 m = e.transform().LocalMatrix();
    // Each ancestor's matrix goes on the left, so the hand's result is root * arm * hand. Only
    // local matrices are read here; using a cached world value would let a stale cache agree with
    // itself.
    for (const Entity* p = e.parent(); p; p = p->parent()) m = p->transform().LocalMatrix() * m;
    return m;
}

void ExpectNear(const Mat4& a, const Mat4& b) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(a[c][r], b[c][r], 1e-4f) << "column " << c << " row " << r;
}

// Root → Arm → Hand, and a second root Other; every world value is read once so all are cached.
struct Rig {
    test::TestWorld t;
    Entity& root = t.Create("Root");
    Entity& arm = t.Create("Arm", &root);
    Entity& hand = t.Create("Hand", &arm);
    Entity& other = t.Create("Other");
    Rig() {
        root.transform().SetLocalPosition(Vec3(1, 2, 3));
        root.transform().SetLocalEulerAngles(Vec3(0, 90, 0));
        arm.transform().SetLocalPosition(Vec3(0, 1, 0));
        arm.transform().SetLocalScale(Vec3(2));
        // With the arm's scale of 2 this is one unit along the arm's x axis, which the root's
        // quarter turn points to world -z: the hand starts at (1, 3, 2).
        hand.transform().SetLocalPosition(Vec3(0.5f, 0, 0));
        other.transform().SetLocalPosition(Vec3(-4, 0, 0));
        other.transform().SetLocalScale(Vec3(1, 3, 1));
        // Without these reads there would be nothing cached for a change to leave stale, and a
        // missed invalidation could pass unnoticed.
        for (Entity* e : {&root, &arm, &hand, &other}) {
            (void)e->transform().LocalToWorld();
            (void)e->transform().rotation();
            (void)e->transform().lossyScale();
        }
    }
};

struct Change {
    const char* name;
    void (*apply)(Rig& r);
};

const Change kChanges[] = {
    {"RootMoves", [](Rig& r) { r.root.transform().SetLocalPosition(Vec3(5, 0, 0)); }},
    {"RootTurns", [](Rig& r) { r.root.transform().Rotate(Vec3(30, 0, 0)); }},
    {"RootMovesInWorld", [](Rig& r) { r.root.transform().SetPosition(Vec3(0, -2, 7)); }},
    {"ArmScales", [](Rig& r) { r.arm.transform().SetLocalScale(Vec3(0.5f, 1, 4)); }},
    {"ArmTurnsInWorld", [](Rig& r) { r.arm.transform().SetRotation(Math::Euler(Vec3(0, 0, 45))); }},
    {"HandMovesInWorldUnderScale", [](Rig& r) { r.hand.transform().SetPosition(Vec3(3, 3, 3)); }},
    {"HandReparentedKeepingPose", [](Rig& r) { r.hand.SetParent(&r.other, true); }},
    {"HandReparentedAsIs", [](Rig& r) { r.hand.SetParent(&r.other, false); }},
    {"ArmToTheRoot", [](Rig& r) { r.arm.SetParent(nullptr, false); }},
    {"ArmUnderOtherThenOtherMoves",
     [](Rig& r) {
         // The hand is read between the two changes so that it is cached under its new root; the
         // move of Other must then reach it through the link just made.
         r.arm.SetParent(&r.other, false);
         (void)r.hand.transform().position();
         r.other.transform().SetLocalPosition(Vec3(0, 9, 0));
     }},
    {"RootMovesTwiceBetweenReads",
     [](Rig& r) {
         r.root.transform().SetLocalPosition(Vec3(1, 1, 1));
         (void)r.root.transform().position();  // the root fresh again, the hand still stale
         // Now a fresh root sits above descendants not read since the first move; the hand must
         // still end up following (2, 2, 2).
         r.root.transform().SetLocalPosition(Vec3(2, 2, 2));
     }},
    {"TreeBuiltOfflineAdoptedUnderArm",
     [](Rig& r) {
         // These entities start outside the world and are joined bottom up, so the value the tip
         // cached as a root must be dropped on adoption. Ownership moves with each call, which is
         // why the test body looks the tip up by path.
         auto loose = std::make_unique<Entity>("Loose");
         loose->transform().SetLocalPosition(Vec3(1, 0, 0));
         auto tip = std::make_unique<Entity>("Tip");
         tip->transform().SetLocalPosition(Vec3(0, 1, 0));
         (void)tip->transform().position();  // cached as a root
         loose->AddChild(std::move(tip));
         r.t.world.Adopt(std::move(loose), &r.hand);
     }},
};

class TransformCache : public ::testing::TestWithParam<Change> {};

TEST_P(TransformCache, WorldValuesMatchTheParentChain) {
    Rig r;
    GetParam().apply(r);
    std::vector<Entity*> all{&r.root, &r.arm, &r.hand, &r.other};
    if (Ref<Entity> tip = r.t.world.Find("/Root/Arm/Hand/Loose/Tip")) all.push_back(tip.Get());
    for (Entity* e : all) {
        SCOPED_TRACE(e->Path());
        const Mat4 expected = FromScratch(*e);
        const Transform& t = e->transform();
        ExpectNear(t.LocalToWorld(), expected);
        const Vec3 p = t.position(), want = Vec3(expected[3]);
        EXPECT_NEAR(glm::distance(p, want), 0.0f, 1e-4f);
        // The rotation is the matrix's with the scale divided out.
        const Vec3 s = t.lossyScale();
        // Rotation times scale has perpendicular columns, so this holds only for changes that
        // cause no shear. Turning a child at a slant under uneven scale would fail here even with
        // a correct cache.
        const Mat4 rotated = glm::mat4_cast(t.rotation());
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(glm::distance(Vec3(rotated[c]) * s[c], Vec3(expected[c])), 0.0f, 1e-4f)
                << "axis " << c;
    }
}

// GoogleTest builds test names from these strings, so each must be unique and use letters, digits
// or underscores only.
INSTANTIATE_TEST_SUITE_P(Changes, TransformCache, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& p) { return std::string(p.param.name); });

}  // namespace
