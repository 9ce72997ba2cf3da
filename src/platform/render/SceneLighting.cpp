/*
 * Gathers what the renderer needs to light a frame into plain values. The two functions are
 * independent: one settles the sun, ambient light, sky and fog for a whole world, the other picks
 * the lamps that matter to one eye position. Both walk registries that can hold components of
 * several worlds, so they filter by world. In the first, values are layered: defaults, then a
 * directional light, then the atmosphere or its preset, and later layers overwrite earlier ones.
 */
#include "platform/render/SceneLighting.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/core/Entity.h"
#include "platform/core/World.h"
#include "platform/render/Atmosphere.h"
#include "platform/render/ColorSpace.h"
#include "platform/render/Light.h"
#include "platform/render/LightingPreset.h"

namespace ib {
namespace {

Vec3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

bool InWorld(const Component& c, const World& world) {
    return c.entity().world() == &world;
}

}  // namespace

SceneLighting SceneLighting::Of(const World& world) {
    SceneLighting l;
    // Stands when the world has no directional light; the fields not set here keep the defaults of
    // the struct.
    l.toLight = glm::normalize(Vec3(0.35f, 1.0f, -0.45f));  // a sun from above, behind the default view
    for (const Ref<Light>& ref : Light::all()) {
        const Light* light = ref.Get();
        if (!light || light->kind != Light::Kind::Directional || !InWorld(*light, world)) continue;
        // A light's forward is the way its rays travel, so the direction towards the sun is its
        // opposite.
        l.toLight = -light->transform().forward();
        // A negative intensity counts as 0, so a sun can go dark but never subtract light.
        l.color = ColorSpace::ToLinear(light->color) * std::max(light->intensity, 0.0f);
        l.ambientSky = Rgb(light->ambient);
        l.ambientGround = Rgb(light->groundAmbient);
        l.shadows = light->shadows;
        l.shadowDistance = std::max(light->shadowDistance, 1.0f);
        l.shadowStrength = Math::Clamp01(light->shadowStrength);
        // The first match in registry order wins; further directional lights are ignored.
        break;
    }
    static const Atmosphere defaults;  // never enabled, so never in the registry
    const Atmosphere* atmosphere = &defaults;
    for (const Ref<Atmosphere>& ref : Atmosphere::all())
        if (const Atmosphere* a = ref.Get(); a && InWorld(*a, world)) {
            atmosphere = a;
            break;
        }
    // Needs a range wider than zero: a fog from 40 to 40 counts as off. It is set before the
    // preset branch because both returns need it.
    l.fog = atmosphere->fog && atmosphere->fogEnd > atmosphere->fogStart;
    if (!atmosphere->preset.empty()) {
        // An unknown name was reported at load; it lights as the first preset, day.
        const LightingPreset* p = LightingPreset::Find(atmosphere->preset);
        if (!p) p = &LightingPreset::All().front();
        l.preset = p->name;
        // The preset overrides the directional light's direction, colour and ambient, but the
        // shadow settings taken from that light stay.
        l.toLight = p->ToSun();
        l.color = p->sun;
        l.ambientSky = p->ambientSky;
        l.ambientGround = p->ambientGround;
        l.skyTop = Rgb(p->skyTop);
        l.skyHorizon = Rgb(p->skyHorizon);
        l.skyBottom = Rgb(p->skyBottom);
        l.fogColor = Rgb(p->fogColor);
        l.fogStart = p->fogStart;
        l.fogEnd = p->fogEnd;
        return l;
    }
    l.skyTop = Rgb(atmosphere->skyTop);
    l.skyHorizon = Rgb(atmosphere->skyHorizon);
    l.skyBottom = Rgb(atmosphere->skyBottom);
    l.fogColor = Rgb(atmosphere->fogColor);
    l.fogStart = atmosphere->fogStart;
    l.fogEnd = atmosphere->fogEnd;
    return l;
}

int SceneLighting::NearestPointLights(const World& world, Vec3 eye,
                                      std::array<PointLight, kMaxPointLights>& out) {
    std::array<float, kMaxPointLights> gap{};
    int n = 0;
    for (const Ref<Light>& ref : Light::all()) {
        const Light* light = ref.Get();
        if (!light || light->kind != Light::Kind::Point || light->intensity <= 0 || light->range <= 0 ||
            !InWorld(*light, world))
            continue;
        const Vec3 at = light->transform().position();
        // Distance to the edge of the lamp's reach, negative when the eye is inside it. A lamp 10
        // away with range 8 gives 2 and ranks before one 5 away with range 1, which gives 4.
        const float g = glm::length(at - eye) - light->range;
        // Insertion into the short list, nearest first; the farthest falls off the end.
        int i = n < kMaxPointLights ? n++ : kMaxPointLights;
        if (i == kMaxPointLights) {
            // The list is full, so a lamp must beat the last entry; on a tie the one already there
            // stays.
            if (g >= gap[kMaxPointLights - 1]) continue;
            i = kMaxPointLights - 1;
        }
        // Shifts the farther lamps one place back, keeping both arrays in step. With gaps 1, 3, 5,
        // 7 a new 2 starts at index 3, overwrites the 7, moves 5 and 3 back and lands at index 1.
        for (; i > 0 && gap[static_cast<size_t>(i - 1)] > g; --i) {
            gap[static_cast<size_t>(i)] = gap[static_cast<size_t>(i - 1)];
            out[static_cast<size_t>(i)] = out[static_cast<size_t>(i - 1)];
        }
        gap[static_cast<size_t>(i)] = g;
        out[static_cast<size_t>(i)] = {at, light->range,
                                       ColorSpace::ToLinear(light->color) * light->intensity};
    }
    return n;
}

}  // namespace ib
