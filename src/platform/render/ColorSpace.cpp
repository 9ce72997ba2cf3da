#include "platform/render/ColorSpace.h"

#include <algorithm>
#include <cmath>

namespace ib {

float ColorSpace::ToLinear(float srgb) {
    const float c = std::clamp(srgb, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float ColorSpace::ToDisplay(float linear) {
    const float c = std::clamp(linear, 0.0f, 1.0f);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
}

float ColorSpace::Filmic(float linear) {
    // A rational fit of the film response (the lit shader's Filmic() is the same formula).
    const float x = std::max(linear, 0.0f);
    return std::clamp(x * (2.51f * x + 0.03f) / (x * (2.43f * x + 0.59f) + 0.14f), 0.0f, 1.0f);
}

}  // namespace ib
