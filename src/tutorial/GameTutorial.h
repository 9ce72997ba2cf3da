#pragma once
// The tutorial's message layer: a panel with numbered messages, message k belonging to step k + 1.
// A shown message waits until the player uses the control that carries its step number (the scene's
// controls call ShowInstruction with theirs); the next message follows 3 s of game time later. Once
// the last message is acknowledged, one objective of the level is done. When the sequencer has used
// up its instructions (tutorialDone 1) every child of this entity is shown.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace ib {

class GameTutorial : public Behaviour {
public:
    std::vector<Ref<Entity>> Instruction;
    Ref<Entity> MsgPanel;
    /// True while a message is shown and waits for its control.
    bool nextMsg = false;
    /// The step number the next control use must carry.
    int x = 0;
    /// 0 while the tutorial runs; 1 once the sequencer's instructions are used up; 2 once shown.
    int tutorialDone = 0;

    /// A control with step number `count` was used.
    void ShowInstruction(int count);

    void OnFrame() override;

private:
    Sequence ShowNextMsg(int x);
};

}  // namespace ib
