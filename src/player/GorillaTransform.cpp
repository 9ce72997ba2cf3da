/*
 * Runs a change of form in two halves with a wait between them. Transform hides the old form and
 * shows the figure, the sequence checks the figure's animation frame by frame, and Finish sets up
 * the new form and tells the hub. DieDuringChange cuts the wait short and goes straight to Finish.
 * Until Finish flips it, `robot` names the form being left, and both halves choose their objects
 * by it.
 */
#include "player/GorillaTransform.h"

#include "platform/anim/Animator.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/packages/thirdperson/OrbitCamera.h"
#include "player/Character.h"
#include "player/TPSController.h"

namespace ib {

void GorillaTransform::OnStart() {
    Ref<Entity> player = world().Find("Player");
    character = player->GetComponent<Character>();
}

void GorillaTransform::Transform() {
    if (character && character->IsDead()) return;
    (robot ? robotInterface : gorillaInterface)->SetActive(false);
    Entity& source = *(robot ? playerRobot : playerGorilla);
    source.SetActive(false);
    // The qualifier is needed because plain `Transform` names the method inside this class.
    const ib::Transform& from = source.transform();
    playerTransformation->transform().SetPositionAndRotation(from.position(), from.rotation());
    playerTransformation->SetActive(true);
    tranformationAnimator->Play(robot ? "RobotToGorilla" : "GorillaToRobot");
    StartSequence(WaitToFinishAnimation());
}

Sequence GorillaTransform::WaitToFinishAnimation() {
    // The first check runs inside Transform(); the figure was just shown, so it always waits a frame.
    while (tranformationAnimator->NormalizedTime(0) < 1) co_await NextFrame{};
    Finish();
}

void GorillaTransform::DieDuringChange() {
    // Without this the waiting sequence could reach Finish a second time and flip the form back.
    StopAllSequences();
    Finish();
    // Finish has already activated the new form and made it current, so this reaches the form now
    // on screen.
    character->currentController->RequireComponent<TPSController>().Die();
}

void GorillaTransform::Finish() {
    playerTransformation->SetActive(false);
    const ib::Transform& figure = playerTransformation->transform();
    // Finishing robot → gorilla shows the gorilla's side, gorilla → robot the robot's.
    const bool toRobot = !robot;
    Entity& camera = *(toRobot ? playerRobotCamera : playerGorillaCamera);
    Entity& form = *(toRobot ? playerRobot : playerGorilla);
    // The new camera goes on before the old one goes off, so there is no moment with both off.
    camera.SetActive(true);
    form.transform().SetPositionAndRotation(figure.position(), figure.rotation());
    form.SetActive(true);
    (toRobot ? playerGorillaCamera : playerRobotCamera)->SetActive(false);
    camera.RequireComponent<OrbitCamera>().ChangeState("Strafing", true);
    (toRobot ? robotInterface : gorillaInterface)->SetActive(true);
    robot = toRobot;
    hudImageRobot->SetActive(toRobot);
    Log::Info(toRobot ? "Transformed into Robot" : "Transformed into Gorilla");
    // The hub toggles on its own without reading `robot`. The two agree because both start at the
    // gorilla and flip once per Finish.
    character->SwapController();
}

namespace {
const bool reflected = [] {
    Reflect<GorillaTransform>()
        .Field("playerGorilla", &GorillaTransform::playerGorilla)
        .Field("playerGorillaCamera", &GorillaTransform::playerGorillaCamera)
        .Field("playerRobot", &GorillaTransform::playerRobot)
        .Field("playerRobotCamera", &GorillaTransform::playerRobotCamera)
        .Field("gorillaInterface", &GorillaTransform::gorillaInterface)
        .Field("robotInterface", &GorillaTransform::robotInterface)
        .Field("playerTransformation", &GorillaTransform::playerTransformation)
        .Field("tranformationAnimator", &GorillaTransform::tranformationAnimator)
        .Field("hudImageRobot", &GorillaTransform::hudImageRobot)
        .Call("Transform", &GorillaTransform::Transform);
    return true;
}();
}  // namespace

}  // namespace ib
