/*
 * Drives a mover along a three-point Bezier curve frame by frame and compares its position with
 * the curve function at hand-picked moments. The fixture places the waypoint entities and sets the
 * mover up before the first step, so a test can still change its settings before it starts. A last
 * test collects the editor drawing in a sink and checks its marks and its end points.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Gizmos.h"
#include "support/TestWorld.h"
#include "util/Bezier.h"
#include "util/CurveMover.h"

using namespace ib;

namespace {

// A mover on the curve (0,0,0) → (4,4,0) → (8,0,0), one way in 2 s.
class CurveMoving : public ::testing::Test {
protected:
    void SetUp() override {
        for (const Vec3& p : points) {
            Entity& e = t.Create("P");
            e.transform().SetPosition(p);
            way.emplace_back(e);
        }
        mover = &moving.AddComponent<CurveMover>();
        mover->wayPoints = way;
        mover->period = 2;
    }
    // Gizmo drawing is a static switch, so it is turned off here to keep it from leaking into the
    // next test.
    void TearDown() override { Gizmos::SetEnabled(false); }

    test::TestWorld t;
    const std::vector<Vec3> points{{0, 0, 0}, {4, 4, 0}, {8, 0, 0}};
    std::vector<Ref<Entity>> way;
    Entity& moving = t.Create("Ring");
    CurveMover* mover = nullptr;
};

TEST_F(CurveMoving, GoesOutAndBackAlongTheCurveInItsPeriod) {
    struct Moment {
        double at;  // [seconds after start]
        float u;    // where on the curve
    };
    // Out and back takes 4 s: at 2.5 s the mover is 0.5 s into the way back, so u = 1 - 0.5 / 2 =
    // 0.75, and 5 s equals 1 s of the second round.
    const Moment moments[] = {{0, 0}, {0.5, 0.25}, {1, 0.5}, {2, 1}, {2.5, 0.75}, {4, 0}, {5, 0.5}};
    double now = 0;
    t.Step(0);  // the start
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.at);
        for (; now < m.at - 1e-9; now += 0.25) t.Step(0.25);
        const Vec3 want = Bezier::GetPoint(points[0], points[1], points[2], m.u);
        const Vec3 got = moving.transform().position();
        EXPECT_NEAR(mover->parameter(), m.u, 1e-4f);
        EXPECT_NEAR(got.x, want.x, 1e-3f);
        EXPECT_NEAR(got.y, want.y, 1e-3f);
    }
}

TEST_F(CurveMoving, APhaseStartsPartWayAndTooFewWaypointsLeaveTheObjectWhereItIs) {
    mover->phase = 0.5f;
    t.Step(0);
    // Halfway along, the curve is at (0 + 2 * 4 + 8) / 4 = 4 in x.
    EXPECT_NEAR(moving.transform().position().x, 4, 1e-4f);

    Entity& other = t.Create("Still");
    other.transform().SetPosition({1, 2, 3});
    auto& still = other.AddComponent<CurveMover>();
    still.wayPoints = {way[0], way[1]};
    t.Step(0.5, 4);
    EXPECT_EQ(other.transform().position(), Vec3(1, 2, 3));
}

TEST_F(CurveMoving, TheEditorDrawsEachWaypointAndTheCurve) {
    t.Step(0);
    Gizmos::SetEnabled(true);
    Gizmos sink;
    Gizmos::DrawWorld(t.world, sink);
    int spheres = 0, lines = 0;
    Vec3 first{-1}, last{-1};
    for (const Gizmos::Call& c : sink.calls()) {
        if (c.shape == Gizmos::Shape::WireSphere) ++spheres;
        if (c.shape == Gizmos::Shape::Line) {
            if (lines++ == 0) first = c.a;
            last = c.b;
        }
    }
    EXPECT_EQ(spheres, 3);
    EXPECT_GE(lines, 8);
    EXPECT_EQ(first, points[0]);
    EXPECT_EQ(last, points[2]);
}

}  // namespace
