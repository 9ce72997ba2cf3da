#pragma once
// The close button of a tutorial instruction panel: asks the sequencer for the instruction it names
// (negative: none) and hides itself.

#include "platform/core/Behaviour.h"

namespace ib {

class CloseTutorialInstruction : public Behaviour {
public:
    int nextInstructionIndex = 0;

    /// The close button's click.
    void OnClick_Close();
};

}  // namespace ib
