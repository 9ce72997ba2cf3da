#pragma once
// Keeps its entity turned toward the parent it had at start, whatever moves that parent; after every
// behaviour's frame step. Re-parenting later does not change what it looks at.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ib {

class ObjectDelayFollow : public Behaviour {
public:
    /// The parent at start (empty for a root entity: then nothing turns).
    Ref<Entity> target;
    /// This entity.
    Ref<Entity> tr;

    void OnStart() override;
    void OnLateFrame() override;
};

}  // namespace ib
