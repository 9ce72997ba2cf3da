#pragma once
// On the content root of a level flown or ridden: while that level runs, the hero's forms, their
// cameras and their on-screen controls are off and the vehicle's own controls, camera and display
// are on; the minimap follows the vehicle. Leaving the level (its content switched off) puts back
// what it changed; every other level, in a fresh load of the level scene, has the hero as it was.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ib {

class VehicleLevel : public Behaviour {
public:
    /// Switched off while the level runs (the forms, the form cameras, the forms' controls).
    std::vector<Ref<Entity>> hide;
    /// Switched on while the level runs (the vehicle's controls and display).
    std::vector<Ref<Entity>> show;
    /// What the minimap follows in this level (optional).
    Ref<Entity> mapTarget;

    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

private:
    static void SetAll(const std::vector<Ref<Entity>>& entities, bool active);
};

}  // namespace ib
