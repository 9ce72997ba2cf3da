/*
 * Places an eye entity under a boom, steps a small test world and measures how far the eye's
 * forward axis is off the parent it started with, through moves, a change of parent and the case
 * of no parent at all.
 */
#include <gtest/gtest.h>

#include "SameRotation.h"
#include "support/TestWorld.h"
#include "vehicles/ObjectDelayFollow.h"

using namespace ib;

namespace {

float AngleToward(const Entity& looker, const Entity& target) {
    return Math::Angle(looker.transform().forward(),
                       target.transform().position() - looker.transform().position());
}

TEST(ObjectDelayFollow, KeepsLookingAtTheParentItStartedWith) {
    test::TestWorld t;
    Entity& boom = t.Create("Boom");
    boom.transform().SetPositionAndRotation({3, 0, 0}, Math::Euler(10, 90, 0));
    Entity& eye = t.Create("Eye", &boom);
    eye.transform().SetLocalPosition({1, 2, -5});
    auto& follow = eye.AddComponent<ObjectDelayFollow>();
    t.Step(0.02);
    EXPECT_EQ(follow.target.Get(), &boom);
    EXPECT_LT(AngleToward(eye, boom), 0.1f);

    boom.transform().SetPositionAndRotation({10, 5, 3}, Math::Euler(-30, 200, 40));
    t.Step(0.02);
    EXPECT_LT(AngleToward(eye, boom), 0.1f);

    // The new parent and the old one lie in quite different directions from the eye, so one aim
    // cannot meet both expectations below.
    Entity& other = t.Create("Other");
    other.transform().SetPosition({-20, 0, 0});
    eye.SetParent(&other);
    boom.transform().SetPosition({0, 30, 0});
    t.Step(0.02);
    EXPECT_LT(AngleToward(eye, boom), 0.1f);
    EXPECT_GT(AngleToward(eye, other), 10.f);
}

TEST(ObjectDelayFollow, WithoutAParentNothingTurns) {
    test::TestWorld t;
    Entity& loner = t.Create("Loner");
    loner.transform().SetRotation(Math::Euler(0, 45, 0));
    loner.AddComponent<ObjectDelayFollow>();
    t.Step(0.02, 3);
    EXPECT_TRUE(test::SameRotation(loner.transform().rotation(), Math::Euler(0, 45, 0)));
    // Having no target is a normal case and logs no error.
    EXPECT_EQ(t.Errors(), 0u);
}

}  // namespace
