/*
 * Takes a hero through the change between gorilla and robot and checks what is shown at each
 * stage. Transform hides the current form and its controls at once and puts the figure in its
 * place, while the old camera stays on. Later frames check the figure's animation; once it has
 * ended, the other form appears where the figure stands, and the camera, controls, HUD image and
 * hub follow. The tests therefore step to just before and just after the end of the animation.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/packages/thirdperson/OrbitCamera.h"
#include "player/GorillaTransform.h"
#include "player/HeroFixture.h"

using namespace ib;

namespace {

// The hero hub with both forms' cameras and interfaces, the robot HUD image and the transformation
// figure (its animation lasts 1.2 s).
class Transformation : public ::testing::Test {
protected:
    void SetUp() override {
        Entity& ui = *t.world.Find("/UI");
        gorillaUi = &t.Create("GorillaControls", &ui);
        robotUi = &t.Create("RobotControls", &ui);
        hud = &t.Create("RobotHud", &ui);
        gorillaCam = &FormCamera("GorillaCamera", hero.gorilla);
        robotCam = &FormCamera("RobotCamera", hero.robot);
        figure = &t.Create("Transformation", &hero.player);
        auto& anim = figure->AddComponent<Animator>();
        anim.controller = "hero_transformation.json";
        anim.moveTransform = false;
        // The scene starts as the gorilla, so everything that belongs to the robot or to the
        // change itself is hidden.
        for (Entity* e : {robotUi, hud, robotCam, figure}) e->SetActive(false);

        gt = &hero.player.AddComponent<GorillaTransform>();
        gt->playerGorilla = &hero.gorilla;
        gt->playerGorillaCamera = gorillaCam;
        gt->playerRobot = &hero.robot;
        gt->playerRobotCamera = robotCam;
        gt->gorillaInterface = gorillaUi;
        gt->robotInterface = robotUi;
        gt->playerTransformation = figure;
        gt->tranformationAnimator = &anim;
        gt->hudImageRobot = hud;
        // A place and heading away from the defaults, so that a figure or form left at the origin
        // would be noticed.
        hero.gorilla.transform().SetPosition({3, 0, 4});
        hero.gorilla.transform().SetEulerAngles({0, 90, 0});
        t.Step(0.02);
    }
    // Gives the camera a default state and one named "Strafing", so a test can tell that the
    // change selected the second by name.
    Entity& FormCamera(const std::string& name, Entity& form) {
        Entity& cam = t.Create(name);
        auto& orbit = cam.AddComponent<OrbitCamera>();
        orbit.target = &form;
        orbit.states = {OrbitCameraState{}, OrbitCameraState{}};
        orbit.states[1].name = "Strafing";
        return cam;
    }
    const std::string& CameraState(Entity& cam) { return cam.RequireComponent<OrbitCamera>().currentState; }
    // The sequence ends in the first frame whose check sees the animation played to its end.
    void UntilDone() { t.Step(0.1, 13); }

    test::TestWorld t;
    // Must stay below t: members are initialised in order of declaration, and Build needs the
    // finished world.
    test::Hero hero = test::Hero::Build(t);
    // Plain pointers to entities the world owns, filled in by SetUp.
    Entity *gorillaUi, *robotUi, *hud, *gorillaCam, *robotCam, *figure;
    GorillaTransform* gt;
};

TEST_F(Transformation, GorillaToRobotShowsTheFigureThenTheRobotWithItsCameraAndControls) {
    gt->Transform();
    EXPECT_FALSE(hero.gorilla.activeSelf());
    EXPECT_FALSE(gorillaUi->activeSelf());
    EXPECT_TRUE(figure->activeSelf());
    EXPECT_EQ(figure->transform().position(), Vec3(3, 0, 4));
    EXPECT_TRUE(gorillaCam->activeSelf());  // the old camera looks at the figure meanwhile

    t.Step(0.1, 11);  // 1.1 s of the 1.2-s change
    EXPECT_TRUE(figure->activeSelf());
    EXPECT_FALSE(hero.robot.activeSelf());
    EXPECT_FALSE(gt->robot);
    // The flag and the hub switch only at the end, so until then the hub still names the hidden
    // gorilla as the current form.
    EXPECT_EQ(hero.hub.currentController, &hero.gorilla);

    // 1.3 s in all, just past the end of the animation.
    t.Step(0.1, 2);
    EXPECT_FALSE(figure->activeSelf());
    EXPECT_TRUE(hero.robot.activeSelf());
    EXPECT_TRUE(robotCam->activeSelf());
    EXPECT_FALSE(gorillaCam->activeSelf());
    EXPECT_EQ(CameraState(*robotCam), "Strafing");
    EXPECT_TRUE(robotUi->activeSelf());
    EXPECT_FALSE(gorillaUi->activeSelf());
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_TRUE(gt->robot);
    EXPECT_EQ(hero.hub.currentController, &hero.robot);
    EXPECT_TRUE(t.log.Contains("Transformed into Robot"));
}

TEST_F(Transformation, FirstCheckRunsInsideTheRequestSoEvenAFinishedFigureWaitsAFrame) {
    gt->Transform();
    EXPECT_TRUE(figure->activeSelf());
    t.Step(0);  // a frame with no time passing: the animation is still at its start
    EXPECT_TRUE(figure->activeSelf());
    EXPECT_FALSE(hero.robot.activeSelf());
}

TEST_F(Transformation, TheNewFormAppearsWhereTheFigureStandsWhenTheAnimationEnds) {
    gt->Transform();
    t.Step(0.1, 5);
    // Moved in the middle of the change, so a place remembered from the request, (3, 0, 4), would
    // give the wrong result.
    figure->transform().SetPositionAndRotation({-2, 0, 7}, Math::Euler(0, 200, 0));
    UntilDone();
    EXPECT_EQ(hero.robot.transform().position(), Vec3(-2, 0, 7));
    // The dot product of two unit vectors is 1 only when they point the same way. Comparing angles
    // could fail on equal headings, as 200 and -160 degrees are the same turn.
    EXPECT_NEAR(glm::dot(hero.robot.transform().forward(), Math::Euler(0, 200, 0) * Axis::Forward), 1, 1e-5);
}

TEST_F(Transformation, TwoChangesBringTheGorillaBack) {
    gt->Transform();
    UntilDone();
    // The robot walks off first, so the gorilla must come back here and not where it was hidden at
    // (3, 0, 4).
    hero.robot.transform().SetPosition({1, 0, 1});
    gt->Transform();
    EXPECT_FALSE(robotUi->activeSelf());
    EXPECT_FALSE(hero.robot.activeSelf());
    EXPECT_TRUE(robotCam->activeSelf());
    UntilDone();
    EXPECT_FALSE(gt->robot);
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_TRUE(hero.gorilla.activeSelf());
    EXPECT_EQ(hero.gorilla.transform().position(), Vec3(1, 0, 1));
    EXPECT_TRUE(gorillaCam->activeSelf());
    EXPECT_FALSE(robotCam->activeSelf());
    EXPECT_EQ(CameraState(*gorillaCam), "Strafing");
    EXPECT_TRUE(gorillaUi->activeSelf());
    // The gorilla is the first of the hub's controllers, so the second swap has to come back round
    // to the start of the list.
    EXPECT_EQ(hero.hub.currentController, hero.hub.controllers.at(0));
    EXPECT_TRUE(t.log.Contains("Transformed into Gorilla"));
}

}  // namespace
