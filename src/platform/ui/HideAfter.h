#pragma once
// Hides its entity `seconds` of game time after each time it is shown (hint icons that point at a
// control for a while).

#include "platform/core/Behaviour.h"

namespace ib {

class HideAfter : public Behaviour {
public:
    float seconds = 6;

    void OnEnable() override;
    void OnDisable() override;
    void Hide();
};

}  // namespace ib
