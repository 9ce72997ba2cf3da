#pragma once
// The tutorial sequencer of level 1. The active state of its entity is the tutorial gate: active while
// the tutorial runs (the level controller holds back its level start), inactive otherwise.

#include "platform/core/SingletonPattern.h"

namespace ib {

class TutorialManager : public SingletonPattern<TutorialManager> {
public:
    /// Whether the tutorial runs: its entity's own active flag.
    static bool GateOpen() { return Instance().entity().activeSelf(); }
    /// Closes the gate (harmless when already closed).
    static void CloseGate() { Instance().entity().SetActive(false); }
};

}  // namespace ib
