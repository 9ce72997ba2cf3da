/*
 * Checks the preset name when the component is created and exposes the fields to reflection. The
 * lookup only validates: an unknown name stays in the field.
 */
#include "platform/render/Atmosphere.h"

#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/render/LightingPreset.h"

namespace ib {

void Atmosphere::OnCreate() {
    if (!preset.empty() && !LightingPreset::Find(preset))
        Log::Warn(entity().Path() + ": Atmosphere: no lighting preset \"" + preset +
                  "\" (day, dusk or night); lit as day");
}

namespace {
// The bool exists only so that the registration runs during static initialisation.
const bool reflected = [] {
    Reflect<Atmosphere>()
        .Field("preset", &Atmosphere::preset)
        .Field("skyTop", &Atmosphere::skyTop)
        .Field("skyHorizon", &Atmosphere::skyHorizon)
        .Field("skyBottom", &Atmosphere::skyBottom)
        .Field("fog", &Atmosphere::fog)
        .Field("fogColor", &Atmosphere::fogColor)
        .Field("fogStart", &Atmosphere::fogStart)
        .Field("fogEnd", &Atmosphere::fogEnd);
    return true;
}();
}  // namespace
}  // namespace ib
