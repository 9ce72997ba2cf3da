/*
 * Joins and leaves the world's UiSystem; leaving does nothing when that service is absent.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/World.h"
#include "platform/ui/UiSystem.h"

namespace ib {

void Graphic::OnEnable() {
    UiSystem::Of(world()).Register(*this);
}

void Graphic::OnDisable() {
    if (UiSystem* ui = world().GetService<UiSystem>()) ui->Unregister(*this);
}

}  // namespace ib
