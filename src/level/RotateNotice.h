#pragma once
// Asks the player to turn the phone sideways while the screen is taller than wide: the game's
// screens are laid out for landscape. Shows its `panel` (over everything, taking every tap) then.

#include "platform/core/Behaviour.h"

namespace ib {

class RotateNotice : public Behaviour {
public:
    Ref<Entity> panel;

    void OnStart() override { OnFrame(); }
    void OnFrame() override;
};

}  // namespace ib
