#include "platform/render/Light.h"

#include "platform/core/Reflection.h"

namespace ib {
namespace {
const bool reflected = [] {
    Reflect<Light>()
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("ambient", &Light::ambient)
        .Field("shadows", &Light::shadows)
        .Field("shadowDistance", &Light::shadowDistance)
        .Field("shadowStrength", &Light::shadowStrength);
    return true;
}();
}  // namespace
}  // namespace ib
