#pragma once
// A marked spot of the tutorial: the first collider tagged "Player" that enters its trigger fires
// `onPlayerEnter` and switches the spot off, so each spot fires once.

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"

namespace ib {

class TutorialSportTriggers : public Behaviour {
public:
    using ActionEvent = Event;
    ActionEvent onPlayerEnter;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace ib
