#pragma once
// The tutorial sequencer of level 1. The active state of its entity is the tutorial gate: active while
// the tutorial runs (the level controller holds back its level start), inactive otherwise. Its
// hand-over closes the gate and restarts the level controller's entity, which then runs the ordinary
// start of level 1.

#include <vector>

#include "platform/core/SingletonPattern.h"

namespace ib {

class TutorialManager : public SingletonPattern<TutorialManager> {
public:
    /// The instruction panels, numbered from 0.
    std::vector<Ref<Entity>> instructions;
    int lastIndex = 0;

    /// Whether the tutorial runs: its entity's own active flag.
    static bool GateOpen() { return Instance().entity().activeSelf(); }
    /// Closes the gate (harmless when already closed).
    static void CloseGate() { Instance().entity().SetActive(false); }

    /// A tutorial without instructions has nothing to show: it hands over 1 s after its start.
    void OnStart() override;
    /// The hand-over to the ordinary level start.
    void levelStart();
};

}  // namespace ib
