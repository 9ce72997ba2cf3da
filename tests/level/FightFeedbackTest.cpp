// What tells the player how the fight goes, on the real level scene: the enemies-left counter, the
// low-health warning, sparks and camera shake on hits, and turning the view by drag or right stick.
#include <gtest/gtest.h>

#include <string>

#include "level/EnemiesLeftCounter.h"
#include "level/SceneFixture.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/input/InputSystem.h"
#include "platform/packages/thirdperson/OrbitCamera.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/DragArea.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "player/Character.h"
#include "player/Health.h"
#include "player/IncomingFireMarker.h"

using namespace ib;

namespace {

class FightFeedback : public test::SceneFixture {
protected:
    // Pointer id shared by the press, the moves and the release in Drag, so that the input system
    // takes them for one finger.
    static constexpr int kFinger = 3;
    static constexpr double kFrame = 1.0 / 60;
    // Goes through the Character instance, so a level must have been loaded before the call.
    Health& HeroHealth() { return *Character::Instance()->myHealth; }
    OrbitCamera& GorillaCamera() { return E("/GorillaCamera").RequireComponent<OrbitCamera>(); }
    std::string CounterText() { return E("/UI/Hud/EnemiesLeft/Panel/Text").RequireComponent<Text>().text; }
    Vec2 CentreOf(const std::string& path) { return UiRect::ScreenRectOf(E(path)).center(); }
    // Plays a whole drag over six frames: the press, four moves and the release, each followed by
    // a step so that the UI handles it before the next one comes. Calling them without steps
    // between would leave the scene no frame in which to see the finger travel.
    void Drag(Vec2 from, Vec2 to) {
        InputSystem& input = InputSystem::Of(t.world);
        input.PointerDown(kFinger, from);
        t.Step(kFrame);
        for (int i = 1; i <= 4; ++i) {
            // The cast keeps the fraction from being cut to zero by integer division. A drag from
            // x 100 to x 300 passes through 150, 200, 250 and 300.
            input.PointerMove(kFinger, from + (to - from) * (static_cast<float>(i) / 4));
            t.Step(kFrame);
        }
        input.PointerUp(kFinger, to);
        t.Step(kFrame);
    }
};

TEST_F(FightFeedback, TheCounterFollowsTheLevelsEnemiesDown) {
    PlayLevel(2);
    t.Step(kFrame);
    ASSERT_TRUE(Active("/UI/Hud/EnemiesLeft/Panel"));
    // The starting number is read from the counter, not written here, so the test still holds when
    // enemies are added to the level or taken from it.
    const int start = E("/UI/Hud/EnemiesLeft").RequireComponent<EnemiesLeftCounter>().count();
    ASSERT_GT(start, 0);
    EXPECT_EQ(CounterText(), "Enemies left: " + std::to_string(start));
    Ref<Entity> level = t.world.Find("/Levels/Level2");
    ASSERT_TRUE(level);
    Ref<Health> first;
    // Health is not proof of an enemy, so the tag decides which one is hit.
    for (const Ref<Health>& h : level->GetComponentsInChildren<Health>())
        if (h->entity().CompareTag("Enemy")) {
            first = h;
            break;
        }
    ASSERT_TRUE(first);
    // Far more than one enemy is expected to stand, so that a single blow brings the counter down
    // by exactly one.
    first->TakeDamage(100000);
    t.Step(kFrame, 3);
    EXPECT_EQ(CounterText(), "Enemies left: " + std::to_string(start - 1));
}

// The values 35 and 25 lie on either side of a third of 100. The cases run in order on one hero:
// the closing 80 comes straight after 5, which makes it the check that a warning already on the
// screen goes away again.
TEST_F(FightFeedback, TheLowHealthWarningShowsBelowAThirdAndGoesOnceHealed) {
    PlayLevel(2);
    const std::string warning = "/UI/Hud/LowHealth/Warning";
    struct Case {
        float health;
        bool shown;
    } cases[] = {{100, false}, {35, false}, {25, true}, {5, true}, {80, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        HeroHealth().SetCurrentHealth(c.health);
        t.Step(kFrame);
        EXPECT_EQ(Active(warning), c.shown);
    }
}

TEST_F(FightFeedback, ABlowOnTheHeroShakesTheViewThenItSettles) {
    PlayLevel(2);
    t.Step(kFrame, 5);
    // The comparison is exact on purpose: at rest the offset must be zero itself, not a small
    // remainder that would leave the view off its place.
    EXPECT_EQ(GorillaCamera().shakeOffset(), Vec3(0, 0, 0));
    HeroHealth().TakeDamage(12);
    t.Step(kFrame, 2);
    EXPECT_GT(glm::length(GorillaCamera().shakeOffset()), 0.01f);
    // Forty frames are two thirds of a second, the longest the view may take to come to rest after
    // this blow.
    t.Step(kFrame, 40);
    EXPECT_EQ(GorillaCamera().shakeOffset(), Vec3(0, 0, 0));
    // Healing is no blow.
    HeroHealth().TakeDamage(-5);
    t.Step(kFrame, 2);
    EXPECT_EQ(GorillaCamera().shakeOffset(), Vec3(0, 0, 0));
}

TEST_F(FightFeedback, AHitOnAnEnemyThrowsSparksWhereItStands) {
    PlayLevel(2);
    Ref<Entity> level = t.world.Find("/Levels/Level2");
    ASSERT_TRUE(level);
    Ref<Health> enemy = level->GetComponentInChildren<Health>();
    ASSERT_TRUE(enemy);
    // Counts the bursts that are playing within 2.5 units of the point. The margin is there
    // because sparks need not start at the enemy's origin, while bursts elsewhere in the level
    // stay out of the count.
    auto liveSparksNear = [&](const Vec3& at) {
        int n = 0;
        for (const Ref<ParticleEffect>& p : t.world.FindAll<ParticleEffect>())
            if (p->entity().name() == "HitSparks" && p->isPlaying() &&
                glm::distance(p->transform().position(), at) < 2.5f)
                ++n;
        return n;
    };
    const Vec3 at = enemy->transform().position();
    const int before = liveSparksNear(at);
    // No frame is stepped between the blow and the count, so the burst has to start inside
    // TakeDamage. It also means that the enemy has not moved away from the point measured above.
    enemy->TakeDamage(1);
    EXPECT_EQ(liveSparksNear(at), before + 1);
}

// However many shots land at once (a crowd firing at the hero), the sparks come from the bursts built
// before play: past them the one nearest its end bursts again where the newest hit is.
TEST_F(FightFeedback, MoreHitsAtOnceThanPreparedBurstsBuildNoMore) {
    PlayLevel(2);
    t.Step(kFrame);
    // Counts by name alone, whether a burst is playing or not, because the test is about how many
    // exist.
    auto bursts = [&] {
        int n = 0;
        for (const Ref<ParticleEffect>& p : t.world.FindAll<ParticleEffect>())
            if (p->entity().name() == "HitSparks") ++n;
        return n;
    };
    const int prepared = bursts();
    ASSERT_GT(prepared, 0);
    Health& hero = HeroHealth();
    // Three times as many hits as bursts, all within one frame, so none has time to end and free
    // itself. Each costs only 0.01, which keeps the hero alive: with 20 bursts the 60 hits would
    // take 0.6 in all.
    for (int i = 0; i < prepared * 3; ++i) hero.TakeDamage(0.01f);
    EXPECT_EQ(bursts(), prepared);
    hero.SetCurrentHealth(100);
}

TEST_F(FightFeedback, ADragOnTheFreeScreenTurnsTheViewButOneOnTheStickDoesNot) {
    PlayLevel(2);
    t.Step(kFrame, 5);
    const float yaw = GorillaCamera().yaw;
    // The stick's area is the screen's lower left: a drag there steers the hero, not the view.
    const Vec2 stick = UiRect::ScreenRectOf(E("/UI/Controls/Joystick")).center();
    Drag(stick, stick + Vec2(120, 0));
    EXPECT_FLOAT_EQ(GorillaCamera().yaw, yaw);
    // The free middle of the screen, above the stick and left of the buttons.
    const Vec2 free(static_cast<float>(Screen::width()) * 0.55f, static_cast<float>(Screen::height()) * 0.7f);
    // Makes sure that the look area is what a finger meets here. If another element covered the
    // point, the drag would go to that one and the yaw check below would fail for a misleading
    // reason.
    ASSERT_TRUE(UiSystem::Of(t.world).HitTest(free) == E("/UI/Controls/Look").GetComponent<DragArea>().Get());
    Drag(free, free + Vec2(200, 0));
    // DeltaAngle measures the short way round, so a yaw that passes from 350 to 10 counts as a
    // turn of 20 and not of minus 340.
    EXPECT_GT(Math::DeltaAngle(yaw, GorillaCamera().yaw), 5.f);
}

TEST_F(FightFeedback, ThePadsRightStickTurnsTheView) {
    PlayLevel(2);
    t.Step(kFrame, 5);
    const float yaw = GorillaCamera().yaw;
    // The axis keeps its value until it is set again, so the stick counts as held for all thirty
    // frames below.
    InputSystem::Of(t.world).SetGamepadAxis(GamepadAxis::RightX, 1);
    t.Step(kFrame, 30);
    InputSystem::Of(t.world).SetGamepadAxis(GamepadAxis::RightX, 0);
    t.Step(kFrame);
    // Half a second at full deflection: about 75 degrees at the default speed.
    EXPECT_NEAR(Math::DeltaAngle(yaw, GorillaCamera().yaw), 75.f * 0.8f, 20.f);
}

// The cases with a raised target and with a camera looking down show that height plays no part in
// the bearing. The result is compared through DeltaAngle because directly behind may come out as
// 180 or as minus 180, and both are right.
TEST(IncomingFireBearing, IsTheShootersHeadingFromTheCamerasOnTheGround) {
    struct Case {
        const char* name;
        Vec3 forward, target;
        float expected;
    } cases[] = {
        {"ahead", {0, 0, 1}, {0, 5, 10}, 0},
        {"to the right", {0, 0, 1}, {10, 0, 0}, 90},
        {"to the left", {0, -0.5f, 1}, {-10, 0, 0}, -90},
        {"behind", {0, 0, 1}, {0, 0, -10}, 180},
        {"ahead of a camera facing +x", {1, 0, 0}, {10, 0, 0}, 0},
        {"right of a camera facing +x", {1, 0, 0}, {0, 0, -10}, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(
            std::abs(Math::DeltaAngle(IncomingFireMarker::Bearing(Vec3(0), c.forward, c.target), c.expected)),
            0, 0.01f);
    }
}

TEST_F(FightFeedback, FireFromOutOfViewMarksItsDirectionAndFades) {
    PlayLevel(5);
    t.Step(kFrame, 5);
    IncomingFireMarker& marker = E("/UI/Hud/IncomingFire").RequireComponent<IncomingFireMarker>();
    const Transform& view = Camera::main()->transform();
    // Flattened to the ground, so that a camera looking down does not push the reported points
    // below or above the hero. It is normalized where it is used, which makes 8 and 20 real
    // distances.
    const Vec3 ahead = Vec3(view.forward().x, 0, view.forward().z);
    const Vec3 hero = Character::Instance()->currentController->transform().position();
    EXPECT_EQ(marker.shown(), 0);
    // The count is read straight after each report with no frame between, so Report itself must
    // decide whether the point is in view.
    IncomingFireMarker::Report(hero + glm::normalize(ahead) * 8.f + Vec3(0, 1, 0));  // in view
    EXPECT_EQ(marker.shown(), 0);
    IncomingFireMarker::Report(hero - glm::normalize(ahead) * 20.f + Vec3(0, 1, 0));  // behind the camera
    EXPECT_EQ(marker.shown(), 1);
    // A hundred frames are about 1.7 seconds without a new report, by which time the mark must be
    // gone.
    t.Step(kFrame, 100);
    EXPECT_EQ(marker.shown(), 0);
}

}  // namespace
