// Culling volumes: what a camera's view-projection keeps and drops.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Frustum.h"

using namespace ib;

namespace {

struct Case {
    const char* name;
    Vec3 centre;
    float radius;
    bool seen;
};

// A camera at the origin looking along +z: 90° vertical field of view, square, 1 to 100 m.
const Mat4 kPerspective = glm::perspectiveLH_NO(Math::Pi / 2, 1.0f, 1.0f, 100.0f);
// A parallel view 10 m across each way, 0 to 50 m deep.
const Mat4 kParallel = glm::orthoLH_NO(-10.0f, 10.0f, -10.0f, 10.0f, 0.0f, 50.0f);

TEST(Frustum, PerspectiveKeepsWhatTouchesTheVolume) {
    const Case cases[] = {
        {"ahead", {0, 0, 10}, 0.5f, true},
        {"behind the eye", {0, 0, -5}, 1, false},
        {"beyond the far plane", {0, 0, 120}, 5, false},
        {"straddling the far plane", {0, 0, 102}, 5, true},
        {"left, outside", {-20, 0, 10}, 1, false},
        {"left, straddling the edge", {-10.5f, 0, 10}, 1, true},
        {"right, outside", {20, 0, 10}, 1, false},
        {"above, outside", {0, 20, 10}, 1, false},
        {"below, straddling", {0, -10.5f, 10}, 1, true},
        {"around the eye", {0, 0, 0}, 2, true},
    };
    const Frustum f(kPerspective);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(f.Intersects(c.centre, c.radius), c.seen);
    }
}

TEST(Frustum, ParallelViewsCullOnTheirBox) {
    const Case cases[] = {
        {"inside", {5, -5, 20}, 0.1f, true},
        {"beside", {12, 0, 20}, 1, false},
        {"beside, straddling", {10.5f, 0, 20}, 1, true},
        {"behind", {0, 0, -3}, 1, false},
    };
    const Frustum f(kParallel);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(f.Intersects(c.centre, c.radius), c.seen);
    }
}

TEST(Frustum, FollowsTheCameraAndABrokenMatrixCullsNothing) {
    // Turned to look along +x: what lies ahead of the unturned camera is now beside it.
    const Mat4 view = glm::lookAtLH(Vec3(0), Vec3(1, 0, 0), Vec3(0, 1, 0));
    const Frustum turned(kPerspective * view);
    EXPECT_TRUE(turned.Intersects({10, 0, 0}, 0.5f));
    EXPECT_FALSE(turned.Intersects({0, 0, 30}, 0.5f));
    EXPECT_TRUE(Frustum().Intersects({1e6f, 0, 0}, 0));
    EXPECT_TRUE(Frustum(Mat4(0)).Intersects({1e6f, 0, 0}, 0));
}

}  // namespace
