#pragma once
// The tutorial sequencer of level 1. The active state of its entity is the tutorial gate: active while
// the tutorial runs (the level controller holds back its level start), inactive otherwise. It shows
// numbered instruction panels on request (each 0.1 s of game time after it), reacts to the player
// reaching the marked spots and to the first robot going down, and hands over to the ordinary start
// of level 1 one second after the last instruction is requested: the gate closes and the level
// controller's entity is switched off and on again.

#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/core/SingletonPattern.h"

namespace ib {

class GameTutorial;

class TutorialManager : public SingletonPattern<TutorialManager> {
public:
    /// The player's object; a motorbike on it or among its children gets its hand brake switched
    /// while the spots are handled (on foot there is none, and nothing is switched).
    Ref<Entity> player;
    Ref<Entity> robotIcon;
    Ref<Entity> timerIcon;
    Ref<Entity> minimapIcon;
    Ref<Entity> accelarateIcon;
    Ref<Entity> reverseIcon;
    Ref<Entity> leftRightIcon;
    Ref<Entity> shootIcon;
    Ref<Entity> recticleIcon;
    /// The message layer.
    Ref<GameTutorial> levelTutorialScript;
    /// The instruction panels, numbered from 0.
    std::vector<Ref<Entity>> instructions;
    /// Inactive until spot 3, and until the first robot is destroyed.
    Ref<Entity> robot1;
    Ref<Entity> robot2;
    /// The instruction most recently shown or requested.
    int lastIndex = 0;

    /// Whether the tutorial runs: its entity's own active flag.
    static bool GateOpen() { return Instance().entity().activeSelf(); }
    /// Closes the gate (harmless when already closed).
    static void CloseGate() { Instance().entity().SetActive(false); }

    /// Requests instruction `index` (negative: none; past the end: the tutorial's instructions are
    /// used up, the message layer is told and the level controller's entity switched on).
    void NextInstruction(int index);
    void OnEnter_Spot1();
    void OnEnter_Spot2();
    void OnEnter_Spot3();
    void OnDestroy_Robot1();
    /// The hand-over to the ordinary level start (run by name, 1 s after the last instruction).
    void levelStart();

    void OnStart() override;

private:
    Sequence ShowInstruction(int index);
    void RequestNext();
    void HandBrake(bool on);
    static void Show(const Ref<Entity>& e);
};

}  // namespace ib
