#pragma once
// Switches the hero between its gorilla and robot forms: the current form and its controls go away,
// a transformation figure plays the change in the form's place, and once its animation has played to
// the end the other form appears where the figure stands, with its own camera (blending into its
// "Strafing" framing) and controls; then the hub makes that form current. The scene's transform
// buttons sit inside the two forms' interfaces, so no second request can come while one runs.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace ib {

class Animator;
class Character;

class GorillaTransform : public Behaviour {
public:
    Ref<Entity> playerGorilla;
    Ref<Entity> playerGorillaCamera;
    Ref<Entity> playerRobot;
    Ref<Entity> playerRobotCamera;
    Ref<Entity> gorillaInterface;
    Ref<Entity> robotInterface;
    Ref<Entity> playerTransformation;
    /// The figure's animator, with the states "GorillaToRobot" and "RobotToGorilla".
    Ref<Animator> tranformationAnimator;
    /// Shown only while the robot form is active.
    Ref<Entity> hudImageRobot;
    /// True while the robot is the active form; changes only when a change has finished.
    bool robot = false;
    Ref<Character> character;

    /// Starts the change toward the other form; a dead hero changes no more.
    void Transform();
    /// The hero died while changing: the change finishes at once and the new form dies.
    void DieDuringChange();

    void OnStart() override;

private:
    Sequence WaitToFinishAnimation();
    void Finish();
};

}  // namespace ib
