/*
 * Checks the quadratic Bezier function, over waypoint lists and over plain points, and the
 * component that offers such a curve in its object's space. The parameterised cases turn points
 * into entities and compare one value each. The component tests depend on order: its first step
 * empties the waypoint list, so a test that needs a curve must assign the list again afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Gizmos.h"
#include "support/TestWorld.h"
#include "util/Bezier.h"
#include "util/DrawLine.h"

using namespace ib;

namespace {

void ExpectNear(const Vec3& got, const Vec3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}

// One row of the table; the name becomes part of the test name, so it must be unique and hold only
// letters, digits or underscores.
struct CurveCase {
    const char* name;
    std::vector<Vec3> points;
    float t;
    Vec3 expected;
};

class BezierOverWaypoints : public ::testing::TestWithParam<CurveCase> {};

// The list goes through real entities because this overload reads positions from references, not
// from vectors.
TEST_P(BezierOverWaypoints, UsesTheLastThreeWaypointsWithTheParameterClamped) {
    const CurveCase& c = GetParam();
    test::TestWorld t;
    std::vector<Ref<Entity>> wayPoints;
    for (const Vec3& p : c.points) {
        Entity& e = t.Create("Waypoint");
        e.transform().SetPosition(p);
        wayPoints.emplace_back(e);
    }
    ExpectNear(Bezier::GetPoint(wayPoints, c.t), c.expected);
}

// At t = 0.5 the weights are 0.25, 0.5 and 0.25, so x = 0.5 * 1 + 0.25 * 1 = 0.75 and y = 0.25 * 1
// = 0.25. Fewer than three waypoints give the zero vector instead.
const std::vector<Vec3> kBend = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};

INSTANTIATE_TEST_SUITE_P(Cases, BezierOverWaypoints,
                         ::testing::Values(CurveCase{"NoWaypoints", {}, 0.5f, {0, 0, 0}},
                                           CurveCase{"OneWaypoint", {{4, 5, 6}}, 0.5f, {0, 0, 0}},
                                           CurveCase{"TwoWaypoints", {{4, 5, 6}, {7, 8, 9}}, 0.5f, {0, 0, 0}},
                                           CurveCase{"Middle", kBend, 0.5f, {0.75f, 0.25f, 0}},
                                           CurveCase{"EarlierWaypointsAreIgnored",
                                                     {{-50, 9, 3}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}},
                                                     0.5f,
                                                     {0.75f, 0.25f, 0}},
                                           CurveCase{"PastTheEndIsTheLastWaypoint", kBend, 1.5f, {1, 1, 0}},
                                           CurveCase{"BeforeTheStartIsTheThirdLast",
                                                     {{9, 9, 9}, {2, 0, 3}, {1, 0, 0}, {1, 1, 0}},
                                                     -1,
                                                     {2, 0, 3}}),
                         [](const ::testing::TestParamInfo<CurveCase>& p) {
                             return std::string(p.param.name);
                         });

TEST(Bezier, ControlPointCurveRunsFromTheFirstToTheLastPoint) {
    const Vec3 p0(1, 2, 3), p1(-4, 0, 8), p2(5, -6, 7);
    ExpectNear(Bezier::GetPoint(p0, p1, p2, 0), p0);
    ExpectNear(Bezier::GetPoint(p0, p1, p2, 1), p2);
    // The middle of the curve is pulled towards p1 but does not reach it: the weights are 1/4, 1/2
    // and 1/4.
    ExpectNear(Bezier::GetPoint(p0, p1, p2, 0.5f), (p0 + 2.0f * p1 + p2) / 4.0f);
}

class DrawLineCurve : public ::testing::Test {
protected:
    // The owner is both moved and turned, so a curve point left in world space could not match the
    // expected one.
    void SetUp() override {
        owner.transform().SetPosition(Vec3(10, 0, 0));
        owner.transform().SetEulerAngles(Vec3(0, 90, 0));
        line = &owner.AddComponent<DrawLine>();
        for (const Vec3& p : kBend) {
            Entity& e = t.Create("Waypoint");
            e.transform().SetPosition(p);
            points.emplace_back(e);
        }
        line->wayPoints = points;
    }
    void TearDown() override { Gizmos::SetEnabled(false); }

    test::TestWorld t;
    Entity& owner = t.Create("Curve");
    DrawLine* line = nullptr;
    std::vector<Ref<Entity>> points;
};

TEST_F(DrawLineCurve, AfterStartTheSceneListIsDroppedAndThePointIsTheObjectsOwn) {
    t.Step(0.02);
    EXPECT_TRUE(line->wayPoints.empty());
    // Without waypoints the local point is zero, which lands on the owner's position whatever the
    // parameter, in range or not.
    for (float at : {-1.0f, 0.0f, 0.3f, 1.0f, 2.0f}) ExpectNear(line->GetPoint(at), Vec3(10, 0, 0));

    Gizmos::SetEnabled(true);
    Gizmos sink;
    Gizmos::DrawWorld(t.world, sink);
    EXPECT_TRUE(sink.calls().empty()) << "no waypoint marks once started";
}

TEST_F(DrawLineCurve, CurveIsTakenInTheObjectsLocalSpaceAndWaypointsAreMarkedAboveThem) {
    t.Step(0.02);
    line->wayPoints = points;  // given again after the start
    // Local (0.75, 0.25, 0), turned 90° about y: local +x points to world -z.
    ExpectNear(line->GetPoint(0.5f), Vec3(10, 0.25f, -0.75f));

    Gizmos::SetEnabled(true);
    Gizmos sink;
    Gizmos::DrawWorld(t.world, sink);
    // Three calls mean one sphere for each waypoint and no line for the curve.
    ASSERT_EQ(sink.calls().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const Gizmos::Call& c = sink.calls()[i];
        EXPECT_EQ(c.shape, Gizmos::Shape::WireSphere);
        EXPECT_FLOAT_EQ(c.radius, 1);
        // The marks sit 0.2 above the waypoints' own world positions; the owner's offset and turn
        // do not enter.
        ExpectNear(c.a, kBend[i] + Vec3(0, 0.2f, 0));
    }
}

}  // namespace
