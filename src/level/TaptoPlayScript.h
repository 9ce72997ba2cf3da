#pragma once
// The entry screen: a tap anywhere loads the main menu.

#include "platform/core/Behaviour.h"

namespace ib {

class TaptoPlayScript : public Behaviour {
public:
    void LoadMenuScene();
};

}  // namespace ib
