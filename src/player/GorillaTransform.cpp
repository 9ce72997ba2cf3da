#include "player/GorillaTransform.h"

#include "platform/anim/Animator.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/packages/thirdperson/OrbitCamera.h"
#include "player/Character.h"

namespace ib {

void GorillaTransform::OnStart() {
    Ref<Entity> player = world().Find("Player");
    character = player->GetComponent<Character>();
}

void GorillaTransform::Transform() {
    Entity* source;
    const char* state;
    if (robot) {
        robotInterface->SetActive(false);
        playerRobot->SetActive(false);
        source = playerRobot.Get();
        state = "RobotToGorilla";
    } else {
        gorillaInterface->SetActive(false);
        playerGorilla->SetActive(false);
        source = playerGorilla.Get();
        state = "GorillaToRobot";
    }
    const ib::Transform& from = source->transform();
    playerTransformation->transform().SetPositionAndRotation(from.position(), from.rotation());
    playerTransformation->SetActive(true);
    tranformationAnimator->Play(state);
    StartSequence(WaitToFinishAnimation());
}

Sequence GorillaTransform::WaitToFinishAnimation() {
    // The first check runs inside Transform(); the figure was just shown, so it always waits a frame.
    while (tranformationAnimator->NormalizedTime(0) < 1) co_await NextFrame{};
    Finish();
}

void GorillaTransform::Finish() {
    playerTransformation->SetActive(false);
    const ib::Transform& figure = playerTransformation->transform();
    if (robot) {
        playerGorillaCamera->SetActive(true);
        playerGorilla->transform().SetPositionAndRotation(figure.position(), figure.rotation());
        playerGorilla->SetActive(true);
        playerRobotCamera->SetActive(false);
        playerGorillaCamera->RequireComponent<OrbitCamera>().ChangeState("Strafing", true);
        gorillaInterface->SetActive(true);
        robot = false;
        hudImageRobot->SetActive(false);
        Log::Info("Transformed into Gorilla");
    } else {
        playerRobotCamera->SetActive(true);
        playerRobot->transform().SetPositionAndRotation(figure.position(), figure.rotation());
        playerRobot->SetActive(true);
        playerGorillaCamera->SetActive(false);
        playerRobotCamera->RequireComponent<OrbitCamera>().ChangeState("Strafing", true);
        robotInterface->SetActive(true);
        robot = true;
        hudImageRobot->SetActive(true);
        Log::Info("Transformed into Robot");
    }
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
