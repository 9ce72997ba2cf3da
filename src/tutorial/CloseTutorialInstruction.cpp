/*
 * Handles the click that closes one instruction panel and moves the tutorial on to the next.
 */
#include "tutorial/CloseTutorialInstruction.h"

#include <string>

#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "tutorial/TutorialManager.h"

namespace ib {

void CloseTutorialInstruction::OnClick_Close() {
    // The delayed display runs as the manager's own sequence, not this panel's, so this entity can
    // be switched off right after the request.
    TutorialManager::Instance().NextInstruction(nextInstructionIndex);
    Log::Info("clicked on close tutorial instruction with index " + std::to_string(nextInstructionIndex));
    entity().SetActive(false);
}

namespace {
const bool reflected = [] {
    Reflect<CloseTutorialInstruction>()
        .Field("nextInstructionIndex", &CloseTutorialInstruction::nextInstructionIndex)
        .Call("OnClick_Close", &CloseTutorialInstruction::OnClick_Close);
    return true;
}();
}  // namespace

}  // namespace ib
