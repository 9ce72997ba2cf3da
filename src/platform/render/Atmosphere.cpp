#include "platform/render/Atmosphere.h"

#include <algorithm>

#include "platform/core/Reflection.h"

namespace ib {
namespace {
const bool reflected = [] {
    Reflect<Atmosphere>()
        .Field("skyTop", &Atmosphere::skyTop)
        .Field("skyHorizon", &Atmosphere::skyHorizon)
        .Field("skyBottom", &Atmosphere::skyBottom)
        .Field("fog", &Atmosphere::fog)
        .Field("fogColor", &Atmosphere::fogColor)
        .Field("fogStart", &Atmosphere::fogStart)
        .Field("fogEnd", &Atmosphere::fogEnd);
    return true;
}();

std::vector<Ref<Atmosphere>>& Registry() {
    static std::vector<Ref<Atmosphere>> all;
    return all;
}
}  // namespace

void Atmosphere::OnEnable() { Registry().emplace_back(this); }

void Atmosphere::OnDisable() {
    Ref<Atmosphere> self(this);
    std::erase_if(Registry(), [&](const Ref<Atmosphere>& a) { return a == self || !a; });
}

const std::vector<Ref<Atmosphere>>& Atmosphere::all() { return Registry(); }

}  // namespace ib
