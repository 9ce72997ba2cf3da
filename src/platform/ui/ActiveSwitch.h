#pragma once
// Lets scene bindings show and hide an entity (a panel's buttons open and close it).

#include "platform/core/Component.h"

namespace ib {

class ActiveSwitch : public Component {
public:
    void Show();
    void Hide();
    void Toggle();
};

}  // namespace ib
