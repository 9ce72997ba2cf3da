/*
 * Moves through the tutorial messages one control use at a time. ShowInstruction accepts a use,
 * hides its message and starts ShowNextMsg, which after a pause shows the following message or
 * completes the objective. The two share nextMsg, which is false during the pause, so that control
 * uses in that time are ignored.
 */
#include "tutorial/GameTutorial.h"

#include "level/LevelManager.h"
#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace ib {

void GameTutorial::ShowInstruction(int count) {
    // The controls report in every level; only a shown layer (the tutorial running) listens.
    if (!isActiveAndEnabled()) return;
    if (!nextMsg || x != count) return;
    // With x at 1, a use of control 1 sets x to 2, hides Instruction[0] and brings up
    // Instruction[1] after the pause.
    x = count + 1;
    // The pause counts game time, so a time scale left at 0 would keep it from ending.
    Time::SetScale(1);
    MsgPanel->SetActive(false);
    // A step number below 1 has no message of its own to hide.
    if (count >= 1 && static_cast<size_t>(count - 1) < Instruction.size())
        Instruction[static_cast<size_t>(count - 1)]->SetActive(false);
    nextMsg = false;
    StartSequence(ShowNextMsg(count));
}

Sequence GameTutorial::ShowNextMsg(int step) {
    co_await WaitSeconds{3};
    // The step number acknowledged is also the index of the next message: with three messages,
    // step 2 shows Instruction[2] and step 3 completes the objective.
    if (step != static_cast<int>(Instruction.size())) {
        MsgPanel->SetActive(true);
        Instruction.at(static_cast<size_t>(step))->SetActive(true);
        nextMsg = true;
    } else {
        Ref<Entity> controller = world().FindWithTag("GameController");
        controller->RequireComponent<LevelManager>().CompleteObjective();
    }
}

void GameTutorial::OnFrame() {
    if (tutorialDone != 1) return;
    for (size_t i = 0; i < entity().childCount(); ++i) entity().child(i).SetActive(true);
    // Moving on to 2 keeps the children from being switched on again every frame.
    tutorialDone = 2;
}

namespace {
const bool reflected = [] {
    Reflect<GameTutorial>()
        .Field("Instruction", &GameTutorial::Instruction)
        .Field("MsgPanel", &GameTutorial::MsgPanel)
        .Field("nextMsg", &GameTutorial::nextMsg)
        .Field("x", &GameTutorial::x)
        .Field("tutorialDone", &GameTutorial::tutorialDone)
        .Call("ShowInstruction", &GameTutorial::ShowInstruction);
    return true;
}();
}  // namespace

}  // namespace ib
