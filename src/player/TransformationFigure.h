#pragma once
// The hero's killable while it changes form: during the change neither form is shown, so the figure
// that stands in for them takes the killing hit, and the hero dies like any other time.

#include "platform/core/Behaviour.h"
#include "player/IKillable.h"

namespace ib {

class TransformationFigure : public Behaviour, public IKillable {
public:
    /// The change ends at once and the form it was becoming dies in the figure's place.
    void Die() override;
};

}  // namespace ib
