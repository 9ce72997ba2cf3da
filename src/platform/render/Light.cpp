/*
 * Registers the names of Light's kinds and fields with the reflection system from a static
 * initialiser, so no other code has to call it.
 */
#include "platform/render/Light.h"

#include "platform/core/Reflection.h"

namespace ib {
namespace {
const bool reflected = [] {
    ReflectEnum<Light::Kind>({{"directional", Light::Kind::Directional}, {"point", Light::Kind::Point}});
    // The strings are separate from the C++ names: a member can be renamed without changing its
    // key.
    Reflect<Light>()
        .Field("kind", &Light::kind)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("ambient", &Light::ambient)
        .Field("groundAmbient", &Light::groundAmbient)
        .Field("shadows", &Light::shadows)
        .Field("shadowDistance", &Light::shadowDistance)
        .Field("shadowStrength", &Light::shadowStrength);
    return true;
}();
}  // namespace
}  // namespace ib
