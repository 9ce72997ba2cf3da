/*
 * Drives NavAgents over a baked test level in fixed steps and checks where they end up and what
 * they report about their paths. The fixture bakes a mesh into the world's NavMesh, spawns
 * entities with an agent and steps the world until they arrive. A destination is answered during a
 * later step, so tests usually step once after spawning and again before they read a path. Rounds
 * that share a world destroy their agents and step once more, so that the next round starts
 * without them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "NavTestLevel.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "support/TestWorld.h"

namespace ib {
namespace {

using test::NavTestLevel;
constexpr double kDt = 1.0 / 60;

class NavAgentTest : public ::testing::Test {
protected:
    test::TestWorld t;
    NavMesh& nav = NavMesh::Of(t.world);

    // A failed ASSERT returns from Bake only; the calling test carries on without a mesh.
    void Bake(bool wall = true) {
        NavTestLevel level(wall);
        ASSERT_TRUE(nav.Build(level.vertices, level.indices));
    }
    NavAgent& Spawn(const Vec3& at, const char* name = "Agent") {
        Entity& e = t.Create(name);
        // The position is set before the agent is added, so it is in place when the agent starts.
        e.transform().SetPosition(at);
        return e.AddComponent<NavAgent>();
    }
    // Steps until the agent has arrived (or `seconds` pass); returns the seconds taken.
    double WalkUntilArrived(NavAgent& a, double seconds = 30) {
        double time = 0;
        // The remaining distance is infinite while a path is pending and 0 without a destination,
        // so an agent with nowhere to go ends the loop at once. The 0.06 m of slack accepts one
        // that rests just short: with a stopping distance of 2 the loop ends at 2.06 m or less.
        while (time < seconds && (a.pathPending() || a.remainingDistance() > a.stoppingDistance + 0.06f)) {
            t.Step(kDt);
            time += kDt;
        }
        return time;
    }
};

TEST_F(NavAgentTest, WalksAroundTheWallAndStopsWithinItsStoppingDistance) {
    Bake();
    for (float stop : {0.0f, 1.5f}) {
        NavAgent& a = Spawn({0, 0, -6});
        a.stoppingDistance = stop;
        t.Step(kDt);  // starts: joins the crowd
        const Vec3 goal(0, 0, 6);
        ASSERT_TRUE(a.SetDestination(goal));
        double time = 0;
        bool crossedWall = false;
        // Written out instead of calling WalkUntilArrived, because the wall has to be checked
        // after every step.
        while (time < 30 && (a.pathPending() || a.remainingDistance() > stop + 0.06f)) {
            t.Step(kDt);
            time += kDt;
            // Collected with |= so that a single frame inside the wall is enough to fail, even if
            // the agent comes out again.
            crossedWall |= NavTestLevel::InWall(a.transform().position());
        }
        EXPECT_LT(time, 30) << "stop " << stop;
        EXPECT_FALSE(crossedWall);
        // Arrival only means being near enough; one more second lets the agent lose its remaining
        // speed before velocity and position are read.
        t.Step(kDt, 60);  // settle
        const Vec3 at = a.transform().position();
        EXPECT_LT(glm::length(a.velocity()), 0.05f) << "stop " << stop;
        EXPECT_GT(at.z, 0.5f) << "on the far side of the wall";
        EXPECT_LE(glm::distance(at, goal), stop + 0.15f) << "stop " << stop;
        if (stop > 0) {
            // Together with the upper bound this gives a band: for a stop of 1.5 the agent must
            // rest between 1.2 and 1.65 m from the goal.
            EXPECT_GE(glm::distance(at, goal), stop - 0.3f) << "brakes near the stopping distance";
        }
        t.world.Destroy(a.entity());
        t.Step(kDt);
    }
    EXPECT_EQ(t.Errors(), 0u);
}

TEST_F(NavAgentTest, RemainingDistanceAndPathPendingFollowThePath) {
    Bake();
    NavAgent& a = Spawn({0, 0, -6});
    EXPECT_EQ(a.remainingDistance(), 0) << "no destination";
    EXPECT_FALSE(a.pathPending());
    EXPECT_FALSE(a.hasPath());
    t.Step(kDt);
    EXPECT_EQ(a.remainingDistance(), 0);
    EXPECT_FALSE(a.pathPending());

    ASSERT_TRUE(a.SetDestination({0, 0, 6}));
    EXPECT_TRUE(a.pathPending()) << "computed by the next crowd update";
    // Infinity keeps a caller that only tests for a small remaining distance from taking a pending
    // path for an arrival.
    EXPECT_TRUE(std::isinf(a.remainingDistance()));
    EXPECT_EQ(a.destination(), Vec3(0, 0, 6));
    t.Step(kDt);
    EXPECT_FALSE(a.pathPending());
    EXPECT_TRUE(a.hasPath());
    // Two equal legs of sqrt(8.5² + 6²) = 10.4 m give about 20.8 m, so the distance reported must
    // lie between 20.3 and 22.8 m. The straight line would be only 12 m.
    const float around = 2 * std::sqrt(8.5f * 8.5f + 36.0f);  // via an end of the wall
    EXPECT_GT(a.remainingDistance(), around - 0.5f);
    EXPECT_LT(a.remainingDistance(), around + 2.0f);

    // It shrinks by the distance walked.
    const float before = a.remainingDistance();
    float walked = 0;
    for (int i = 0; i < 60; ++i) {
        const Vec3 from = a.transform().position();
        t.Step(kDt);
        // Summed frame by frame, since the distance between the first and last position would cut
        // any corner walked in between.
        walked += glm::distance(from, a.transform().position());
    }
    EXPECT_GT(walked, 2.0f);
    EXPECT_NEAR(before - a.remainingDistance(), walked, 0.15f);

    // A refused destination must not disturb the walk in progress: the earlier goal stays.
    EXPECT_FALSE(a.SetDestination({200, 0, 0})) << "far off the mesh";
    EXPECT_EQ(a.destination(), Vec3(0, 0, 6)) << "kept";

    a.ResetPath();
    EXPECT_EQ(a.remainingDistance(), 0);
    EXPECT_FALSE(a.pathPending());
    EXPECT_FALSE(a.hasPath());
    // The path is gone at once, but the speed is only checked after a second, which leaves time to
    // brake.
    t.Step(kDt, 60);
    EXPECT_LT(glm::length(a.velocity()), 0.05f) << "halts without a path";
}

TEST_F(NavAgentTest, AutoBrakingComesToRestAtTheStoppingDistanceInsteadOfSlidingOn) {
    Bake(false);
    struct Result {
        float speedOnArrival;
        float finalDistance;
    };
    // Walks 20 m of open floor with a stopping distance of 2 and records the speed on arrival and
    // the distance left once at rest. Both runs differ only in autoBraking.
    auto run = [&](bool braking) {
        NavAgent& a = Spawn({-10, 0, 0});
        a.autoBraking = braking;
        a.stoppingDistance = 2;
        t.Step(kDt);
        a.SetDestination({10, 0, 0});
        WalkUntilArrived(a);
        // The speed has to be read here, before the further steps let the agent slow down.
        Result r{glm::length(a.velocity()), 0};
        // Two seconds, enough for the coasting agent to use up the speed it arrived with.
        t.Step(kDt, 120);
        r.finalDistance = glm::distance(a.transform().position(), Vec3(10, 0, 0));
        t.world.Destroy(a.entity());
        t.Step(kDt);
        return r;
    };
    const Result braking = run(true), coasting = run(false);
    EXPECT_LT(braking.speedOnArrival, 1.5f);
    EXPECT_NEAR(braking.finalDistance, 2, 0.25f);
    EXPECT_GT(coasting.speedOnArrival, 3.0f) << "arrives at full speed";
    // Coasting must end between 0.5 and 1.7 m from the goal: past the stopping distance, yet not
    // all the way there.
    EXPECT_LT(coasting.finalDistance, 2 - 0.3f) << "slides on past the stopping distance";
    EXPECT_GT(coasting.finalDistance, 0.5f) << "but brakes at its acceleration";
}

TEST_F(NavAgentTest, DestroyedOrDisabledAgentsLeaveTheCrowd) {
    Bake();
    NavAgent& a = Spawn({-5, 0, -6}, "A");
    NavAgent& b = Spawn({5, 0, -6}, "B");
    NavAgent& c = Spawn({0, 0, -10}, "C");
    t.Step(kDt);
    ASSERT_EQ(nav.agentCount(), 3);
    for (NavAgent* x : {&a, &b, &c}) x->SetDestination({0, 0, 6});
    // Ten frames put the agents on their way, so they are removed while walking and not while
    // idle.
    t.Step(kDt, 10);

    t.world.Destroy(a.entity());  // entity and agent
    t.Step(kDt);
    EXPECT_EQ(nav.agentCount(), 2);

    // Taken now because b must not be used once its component is destroyed.
    Entity& be = b.entity();
    t.world.Destroy(b);  // the component only: the entity stays where it was
    t.Step(kDt);
    EXPECT_EQ(nav.agentCount(), 1);
    const Vec3 left = be.transform().position();
    t.Step(kDt, 30);
    // Exact equality: with the agent gone nothing may move the entity, not even by a rounding
    // error.
    EXPECT_EQ(be.transform().position(), left);

    c.SetEnabled(false);
    // Disabling and enabling change the count at once, with no step in between, unlike the
    // destroyed agents above, which are counted after a step.
    EXPECT_EQ(nav.agentCount(), 0);
    c.SetEnabled(true);
    EXPECT_EQ(nav.agentCount(), 1);
    t.Step(kDt);
    EXPECT_TRUE(c.hasPath()) << "asks for its destination again";
    EXPECT_EQ(t.Errors(), 0u);
}

TEST_F(NavAgentTest, StandsStillAtTimeScaleZeroAndWhileStopped) {
    Bake(false);
    NavAgent& a = Spawn({-10, 0, 0});
    t.Step(kDt);
    a.SetDestination({10, 0, 0});
    t.Step(kDt, 30);
    const Vec3 moving = a.transform().position();
    EXPECT_GT(moving.x, -10 + 0.5f);

    t.world.SetTimeScale(0);
    t.Step(kDt, 30);
    // Compared exactly, although the agent was in mid-walk: 30 steps at time scale 0 must add no
    // movement.
    EXPECT_EQ(a.transform().position(), moving);
    t.world.SetTimeScale(1);

    a.isStopped = true;
    // isStopped lets the agent brake, so the first second is not measured; only the half second
    // after it has to be still.
    t.Step(kDt, 60);
    const Vec3 stopped = a.transform().position();
    t.Step(kDt, 30);
    EXPECT_LT(glm::distance(a.transform().position(), stopped), 0.01f);
    EXPECT_TRUE(a.hasPath()) << "keeps its path";
    a.isStopped = false;
    t.Step(kDt, 30);
    // Walking resumes without a new SetDestination, which shows that the path was kept and not
    // just reported.
    EXPECT_GT(a.transform().position().x, stopped.x + 0.5f);
}

TEST_F(NavAgentTest, OnlyWalkingAgentsAreSteeredAroundOthers) {
    using Avoidance = NavAgent::Avoidance;
    struct Case {
        const char* name;
        Avoidance avoidance;
        bool destination;
        bool stopped;
        bool arrive;  // walks to a destination 2 m off and stands there
        bool steered;
    };
    // The first three rows differ only in the avoidance setting of a walking agent; the last three
    // use Medium and take away a reason to walk, which must switch steering off as well.
    const Case cases[] = {
        {"walking", Avoidance::Medium, true, false, false, true},
        {"walking, steered coarsely", Avoidance::Low, true, false, false, true},
        {"walking, not steered", Avoidance::None, true, false, false, false},
        {"without a destination", Avoidance::Medium, false, false, false, false},
        {"stopped on its path", Avoidance::Medium, true, true, false, false},
        {"arrived", Avoidance::Medium, true, false, true, false},
    };
    Bake(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavAgent& a = Spawn({-10, 0, 0});
        a.avoidance = c.avoidance;
        a.isStopped = c.stopped;
        t.Step(kDt);
        if (c.destination) {
            ASSERT_TRUE(a.SetDestination(c.arrive ? Vec3(-8, 0, 0) : Vec3(10, 0, 0)));
        }
        // The first step computes the path and the second runs with it in place, so avoiding()
        // reflects a walking agent.
        t.Step(kDt, 2);
        if (c.arrive) {
            // On a timeout the returned time is at least 10, so a value below it proves the
            // arrival.
            EXPECT_LT(WalkUntilArrived(a, 10), 10);
            t.Step(kDt, 60);  // settles
        }
        EXPECT_EQ(a.avoiding(), c.steered);
        t.world.Destroy(a.entity());
        t.Step(kDt);
    }
}

TEST_F(NavAgentTest, WalkersGoRoundAStandingAgent) {
    using Avoidance = NavAgent::Avoidance;
    Bake(false);
    for (Avoidance avoidance : {Avoidance::Medium, Avoidance::Low}) {
        SCOPED_TRACE(avoidance == Avoidance::Medium ? "medium" : "low");
        NavAgent& standing = Spawn({0, 0, 0}, "Standing");
        // Starts 5 cm to the side of the standing agent's line, so the approach is not perfectly
        // head-on.
        NavAgent& walker = Spawn({-8, 0, 0.05f}, "Walker");
        walker.avoidance = avoidance;
        t.Step(kDt);
        ASSERT_TRUE(walker.SetDestination({8, 0, 0}));
        // Larger than any distance in the level, so the first step replaces it.
        float closest = 1e9f;
        // At most 600 steps, that is 10 seconds, for 16 m. Running out of them shows up as a
        // remaining distance that is too long.
        for (int i = 0; i < 600 && (walker.pathPending() || walker.remainingDistance() > 0.1f); ++i) {
            t.Step(kDt);
            closest = std::min(closest,
                               glm::distance(walker.transform().position(), standing.transform().position()));
        }
        EXPECT_LT(walker.remainingDistance(), 0.1f) << "got past";
        // The bodies touch at the sum of their radii; 0.8 of it tolerates a slight overlap but not
        // walking through.
        EXPECT_GT(closest, 0.8f * (walker.radius + standing.radius)) << "kept clear of it";
        EXPECT_FALSE(standing.avoiding());
        t.world.Destroy(standing.entity());
        t.world.Destroy(walker.entity());
        t.Step(kDt);
    }
}

TEST_F(NavAgentTest, StartsOnTheNearestMeshPointAndWarps) {
    Bake();
    NavAgent& a = Spawn({3, 2.5f, -6});  // floating above the floor
    a.baseOffset = 0.25f;
    a.SetDestination({3, 0, 6});  // before it starts: asked for once it is placed
    EXPECT_TRUE(a.pathPending());
    t.Step(kDt);
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_NEAR(a.transform().position().y, 0.25f, 0.15f);
    t.Step(kDt);
    EXPECT_TRUE(a.hasPath());

    // The height of 1 is not kept: the agent lands on the mesh near 0 and is raised by its
    // baseOffset of 0.25.
    ASSERT_TRUE(a.Warp({-12, 1, 12}));
    EXPECT_NEAR(a.transform().position().x, -12, 0.01f);
    EXPECT_NEAR(a.transform().position().y, 0.25f, 0.15f);
    EXPECT_FALSE(a.hasPath()) << "a warp clears the path";
    EXPECT_EQ(a.remainingDistance(), 0);
    EXPECT_FALSE(a.Warp({100, 0, 100}));
}

TEST_F(NavAgentTest, AgentsWaitForTheMeshAndTheCrowdGrowsPastItsFirstSize) {
    std::vector<NavAgent*> agents;
    // A grid of 10 by 10 with 2.5 m between neighbours. i / 10 is a whole-number division giving
    // the row, so i = 37 stands at x = 5.5, z = -5.5.
    for (int i = 0; i < 100; ++i)
        agents.push_back(&Spawn(
            {-12.0f + static_cast<float>(i % 10) * 2.5f, 0, -13.0f + static_cast<float>(i / 10) * 2.5f}));
    t.Step(kDt);
    EXPECT_EQ(nav.agentCount(), 0) << "no mesh yet";
    for (NavAgent* a : agents) a->SetDestination(a->transform().position() + Vec3(0, 0, 3));
    EXPECT_TRUE(agents[0]->pathPending());

    Bake(false);
    // No step lies between the bake and this count, so the waiting agents must join as part of the
    // build.
    EXPECT_EQ(nav.agentCount(), 100);
    t.Step(kDt, 30);
    int moved = 0;
    // Each destination is 3 m further along z than the start, so destination z - 3 is the starting
    // z, and an agent counts once it has gained more than 0.25 m.
    for (NavAgent* a : agents)
        moved += a->hasPath() && a->transform().position().z > a->destination().z - 3 + 0.25f;
    EXPECT_EQ(moved, 100) << "every agent steered after the crowd grew";
}

}  // namespace
}  // namespace ib
