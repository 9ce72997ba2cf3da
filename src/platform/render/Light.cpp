#include "platform/render/Light.h"

#include <algorithm>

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

std::vector<Ref<Light>>& Registry() {
    static std::vector<Ref<Light>> lights;
    return lights;
}
}  // namespace

void Light::OnEnable() { Registry().emplace_back(this); }

void Light::OnDisable() {
    Ref<Light> self(this);
    std::erase_if(Registry(), [&](const Ref<Light>& l) { return l == self || !l; });
}

const std::vector<Ref<Light>>& Light::all() { return Registry(); }

}  // namespace ib
