/*
 * Compares the screen's aspect with 1 each frame and switches the panel only when its state
 * differs; a square screen hides it.
 */
#include "level/RotateNotice.h"

#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"
#include "platform/render/Screen.h"

namespace ib {

void RotateNotice::OnFrame() {
    const bool portrait = Screen::aspect() < 1;
    if (Entity* p = panel.Get(); p && p->activeSelf() != portrait) p->SetActive(portrait);
}

namespace {
const bool reflected = [] {
    Reflect<RotateNotice>().Field("panel", &RotateNotice::panel);
    return true;
}();
}  // namespace

}  // namespace ib
