/*
 * Moves entities with timed tweens in a stepped world and checks where they are partway, at the
 * end and after being interrupted. Tween is the static entry point, and TweenSystem is the world's
 * service that holds the running tweens and advances them as the world steps. An entity has at
 * most one tween in these tests, so a second MoveTo replaces the first. Expected halfway points
 * use the ease-out curve, which has covered 0.75 of the way at half time.
 */
#include <gtest/gtest.h>

#include "platform/packages/tween/Tween.h"
#include "platform/packages/tween/TweenSystem.h"
#include "support/TestWorld.h"

namespace ib {
namespace {

// For points partway, where rounding is expected. Arrivals are compared with EXPECT_EQ instead,
// because a finished tween must land on the target itself.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Tween, EasesOutAndArrivesExactlyAtTheTarget) {
    test::TestWorld t;
    Entity& box = t.Create("Box");
    const Vec3 target{4.1f, -2.3f, 7.7f};
    Tween::MoveTo(box, target, 1.0f);

    t.Step(0.25, 2);  // half the time, three quarters of the way (ease-out quad)
    // The curve is 1 - (1 - t)², so t = 0.5 gives 1 - 0.25 = 0.75.
    ExpectNear(box.transform().position(), target * 0.75f);
    EXPECT_TRUE(Tween::IsTweening(box));

    t.Step(0.25, 1);
    EXPECT_TRUE(Tween::IsTweening(box));
    t.Step(0.25, 1);
    EXPECT_EQ(box.transform().position(), target);  // exactly, not nearly
    EXPECT_FALSE(Tween::IsTweening(box));
    // Steps past the end show that a finished tween no longer writes the position.
    t.Step(0.25, 4);
    EXPECT_EQ(box.transform().position(), target);
    EXPECT_EQ(t.Errors(), 0u);
}

TEST(Tween, EaseIsClampedAndMonotonic) {
    EXPECT_EQ(Tween::Ease(-1), 0);
    EXPECT_EQ(Tween::Ease(0), 0);
    EXPECT_EQ(Tween::Ease(1), 1);
    EXPECT_EQ(Tween::Ease(2), 1);
    float last = 0;
    // The curve flattens toward 1, where the last step gains just 0.0001, still far above float
    // rounding, so a strict comparison holds.
    for (int i = 1; i <= 100; ++i) {
        const float e = Tween::Ease(static_cast<float>(i) / 100);
        EXPECT_GT(e, last);
        last = e;
    }
}

TEST(Tween, AskingNeverAddsTheSystem) {
    test::TestWorld t;
    Entity& idle = t.Create("Idle");
    EXPECT_FALSE(Tween::IsTweening(idle));
    Tween::Kill(idle);
    // Null means neither the question nor the Kill created the service in a world that has no
    // tweens.
    EXPECT_EQ(t.world.GetService<TweenSystem>(), nullptr);
}

TEST(Tween, ANewTweenReplacesTheOldOneFromWhereTheEntityIs) {
    test::TestWorld t;
    Entity& box = t.Create("Box");
    Entity& other = t.Create("Other");
    Tween::MoveTo(box, {10, 0, 0}, 1.0f);
    Tween::MoveTo(other, {0, 0, 5}, 4.0f);
    t.Step(0.5);
    const Vec3 halfway = box.transform().position();  // 7.5 along x

    Tween::MoveTo(box, {0, 10, 0}, 1.0f);
    // Two, not three: box's first tween was replaced, and the other entity's is still running.
    EXPECT_EQ(TweenSystem::Of(t.world).count(), 2u);
    t.Step(0.5);
    // From (7.5, 0, 0), three quarters of the way to (0, 10, 0) is (1.875, 7.5, 0). Starting again
    // from the origin would give x = 0.
    ExpectNear(box.transform().position(), halfway + (Vec3{0, 10, 0} - halfway) * 0.75f);
    t.Step(0.5);
    EXPECT_EQ(box.transform().position(), (Vec3{0, 10, 0}));  // the first target is forgotten
    EXPECT_FALSE(Tween::IsTweening(box));
    EXPECT_TRUE(Tween::IsTweening(other));  // replacing one entity's tween leaves the others alone
}

TEST(Tween, StandsStillAtTimeScaleZero) {
    test::TestWorld t;
    Entity& box = t.Create("Box");
    Tween::MoveTo(box, {0, 0, 8}, 1.0f);
    t.Step(0.5);
    const Vec3 frozenAt = box.transform().position();

    t.world.SetTimeScale(0);
    // Five unscaled seconds would finish the tween many times over. The half second left must
    // still be there once the scale is back at 1.
    t.Step(0.5, 10);
    EXPECT_EQ(box.transform().position(), frozenAt);
    EXPECT_TRUE(Tween::IsTweening(box));

    t.world.SetTimeScale(1);
    t.Step(0.5);
    EXPECT_EQ(box.transform().position(), (Vec3{0, 0, 8}));
}

TEST(Tween, ADestroyedEntitysTweenJustEnds) {
    test::TestWorld t;
    Entity& doomed = t.Create("Doomed");
    Entity& child = t.Create("Child", &doomed);
    Tween::MoveTo(doomed, {5, 0, 0}, 1.0f);
    // The child is destroyed along with its parent, so this tween must end without anyone
    // destroying its entity directly.
    Tween::MoveTo(child, {0, 5, 0}, 1.0f);
    t.Step(0.25);
    t.world.Destroy(doomed);
    t.Step(0.25, 8);  // the entities are freed at the first frame end; the system must not touch them
    EXPECT_EQ(TweenSystem::Of(t.world).count(), 0u);
    EXPECT_EQ(t.Errors(), 0u);
}

TEST(Tween, KillStopsWhereItIsAndZeroSecondsMovesAtOnce) {
    test::TestWorld t;
    Entity& box = t.Create("Box");
    Tween::MoveTo(box, {8, 0, 0}, 1.0f);
    t.Step(0.5);
    Tween::Kill(box);
    t.Step(0.5, 2);
    // Killing leaves the entity at 0.75 * 8 = 6, neither returned to the start nor sent to the
    // target.
    ExpectNear(box.transform().position(), {6, 0, 0});
    EXPECT_FALSE(Tween::IsTweening(box));

    // Zero seconds takes effect inside the call, before any step, and leaves no tween behind.
    Tween::MoveTo(box, {1, 2, 3}, 0.0f);
    EXPECT_EQ(box.transform().position(), (Vec3{1, 2, 3}));
    EXPECT_FALSE(Tween::IsTweening(box));
}

TEST(Tween, TargetIsInWorldSpaceUnderAMovedParent) {
    test::TestWorld t;
    Entity& rig = t.Create("Rig");
    rig.transform().SetPosition({10, 0, 0});
    rig.transform().SetLocalScale({2, 2, 2});
    rig.transform().SetLocalEulerAngles({0, 90, 0});
    Entity& hand = t.Create("Hand", &rig);
    // Read as a local position, this target would end at (18, 2, 6) after the rig's scale, turn
    // and offset.
    Tween::MoveTo(hand, {-3, 1, 4}, 0.5f);
    t.Step(0.25, 2);
    ExpectNear(hand.transform().position(), {-3, 1, 4});
}

TEST(Tween, OutsideAWorldIsRefused) {
    // Built directly rather than through a world, so there is no service to hold a tween. Moving
    // throws, while asking just answers false.
    Entity loose("Loose");
    EXPECT_THROW(Tween::MoveTo(loose, {1, 0, 0}, 1.0f), std::logic_error);
    EXPECT_FALSE(Tween::IsTweening(loose));
}

}  // namespace
}  // namespace ib
