#pragma once
// Speed run: while the run button is held both forms move at twice their speeds. The six walk, run
// and sprint speeds of each form's third-person motor are scaled on press and release, not stored, so
// a press and a release cancel exactly (the factors are powers of two).

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ib {

class Character;

class Powers : public Behaviour {
public:
    Ref<Entity> runButton;
    /// The hub on this entity, taken on start.
    Ref<Character> player;

    /// The run button's press and release.
    void OnPressed_RunButton();
    void OnReleased_RunButton();

    void OnStart() override;

private:
    void ScaleSpeeds(float factor);
};

}  // namespace ib
