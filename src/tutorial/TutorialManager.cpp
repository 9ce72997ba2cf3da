/*
 * Runs the tutorial as a chain of instruction requests that ends in the ordinary level start.
 * Close buttons pass NextInstruction an explicit index, while the spot and robot handlers use
 * RequestNext, which counts on from lastIndex. NextInstruction starts the delayed ShowInstruction,
 * and for the last panel also schedules levelStart. The spot handlers also reveal icons and robots
 * and switch the hero's auto aim as the lesson advances.
 */
#include "tutorial/TutorialManager.h"

#include "level/LevelManager.h"
#include "platform/core/Reflection.h"
#include "platform/packages/motorbike/MotorbikeController.h"
#include "player/Character.h"
#include "state/GameManager.h"
#include "tutorial/GameTutorial.h"

namespace ib {

void TutorialManager::OnStart() {
    LevelManager::Instance();
    if (GameManager::Instance().CurrentLevel != 1) return;
    // The message layer ignores control uses while it is inactive, so it has to be switched on for
    // the tutorial to follow them.
    Show(Ref<Entity>(levelTutorialScript->entity()));
    for (const Ref<Entity>* icon : {&robotIcon, &timerIcon, &minimapIcon, &accelarateIcon, &reverseIcon,
                                    &leftRightIcon, &shootIcon, &recticleIcon})
        Show(*icon);
    // An empty list needs its own hand-over: the last index would be -1, and NextInstruction
    // returns early on negative numbers, so levelStart would not be scheduled there.
    if (instructions.empty()) {
        Schedule("levelStart", 1);  // nothing to teach: hand over at once, never stay stuck behind the gate
        return;
    }
    // The first panel is shown directly, without a request. lastIndex is still at its initial 0,
    // which matches this panel, so a following RequestNext asks for 1.
    Show(instructions.front());
}

void TutorialManager::Show(const Ref<Entity>& e) {
    e->SetActive(true);
}

void TutorialManager::NextInstruction(int index) {
    if (index < 0) return;
    const int count = static_cast<int>(instructions.size());
    // With five panels, index 4 shows the last one and schedules levelStart. Index 5 lands here
    // instead: the message layer is told, and the sequence started below records the number but
    // finds no panel to show.
    if (index >= count) {
        levelTutorialScript->tutorialDone = 1;
        LevelManager::Instance().entity().SetActive(true);
    }
    if (index == count - 1) Schedule("levelStart", 1);
    StartSequence(ShowInstruction(index));
}

Sequence TutorialManager::ShowInstruction(int index) {
    co_await WaitSeconds{0.1};
    // RequestNext has already raised lastIndex before the wait, whereas an index passed straight
    // to NextInstruction is recorded only here.
    lastIndex = index;
    if (index >= 0 && static_cast<size_t>(index) < instructions.size())
        instructions[static_cast<size_t>(index)]->SetActive(true);
}

void TutorialManager::RequestNext() {
    lastIndex = lastIndex + 1;
    NextInstruction(lastIndex);
}

void TutorialManager::HandBrake(bool on) {
    Entity* p = player.Get();
    if (!p) return;
    // A motorbike on the player's own entity takes precedence; the children are searched only when
    // it has none.
    Ref<MotorbikeController> bike = p->GetComponent<MotorbikeController>();
    if (!bike) bike = p->GetComponentInChildren<MotorbikeController>(true);
    if (MotorbikeController* b = bike.Get()) b->HandBrake(on);
}

void TutorialManager::OnEnter_Spot1() {
    // Auto aim stays off from this spot until spot 2 turns it on again.
    Character::Instance()->enableAutoAim = false;
    HandBrake(true);
    RequestNext();
    HandBrake(false);
    Show(leftRightIcon);
}

void TutorialManager::OnEnter_Spot2() {
    Character& hub = *Character::Instance();
    hub.enableAutoAim = true;
    HandBrake(true);
    RequestNext();
    HandBrake(false);
    hub.UpdateEnemiesAndMap();
    Show(shootIcon);
    Show(recticleIcon);
}

void TutorialManager::OnEnter_Spot3() {
    HandBrake(true);
    RequestNext();
    HandBrake(false);
    Show(robotIcon);
    Show(robot1);
    // Comes after robot1 is switched on, so the update runs with that robot already active.
    Character::Instance()->UpdateEnemiesAndMap();
}

void TutorialManager::OnDestroy_Robot1() {
    RequestNext();
    Show(robot2);
}

void TutorialManager::levelStart() {
    // The gate must close first: the level controller holds back its start while this entity is
    // active, so switching the controller on again before that would not start the level.
    entity().SetActive(false);
    Entity& level = LevelManager::Instance().entity();
    level.SetActive(false);
    if (Ref<Character> hub = Character::Instance()) hub->UpdateEnemiesAndMap();
    level.SetActive(true);
    // The character is looked up afresh after the level entity returns, and the update is repeated
    // with that entity active. If there is no character, both updates are skipped.
    if (Ref<Character> hub = Character::Instance()) hub->UpdateEnemiesAndMap();
}

namespace {
const bool reflected = [] {
    Reflect<TutorialManager>()
        .Field("player", &TutorialManager::player)
        .Field("robotIcon", &TutorialManager::robotIcon)
        .Field("timerIcon", &TutorialManager::timerIcon)
        .Field("minimapIcon", &TutorialManager::minimapIcon)
        .Field("accelarateIcon", &TutorialManager::accelarateIcon)
        .Field("reverseIcon", &TutorialManager::reverseIcon)
        .Field("leftRightIcon", &TutorialManager::leftRightIcon)
        .Field("shootIcon", &TutorialManager::shootIcon)
        .Field("recticleIcon", &TutorialManager::recticleIcon)
        .Field("levelTutorialScript", &TutorialManager::levelTutorialScript)
        .Field("instructions", &TutorialManager::instructions)
        .Field("robot1", &TutorialManager::robot1)
        .Field("robot2", &TutorialManager::robot2)
        .Call("NextInstruction", &TutorialManager::NextInstruction)
        .Call("OnEnter_Spot1", &TutorialManager::OnEnter_Spot1)
        .Call("OnEnter_Spot2", &TutorialManager::OnEnter_Spot2)
        .Call("OnEnter_Spot3", &TutorialManager::OnEnter_Spot3)
        .Call("OnDestroy_Robot1", &TutorialManager::OnDestroy_Robot1)
        .Call("levelStart", &TutorialManager::levelStart);
    return true;
}();
}  // namespace

}  // namespace ib
