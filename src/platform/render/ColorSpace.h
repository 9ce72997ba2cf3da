#pragma once
// The colour conventions of the lit image, the same as the shaders apply them: scene colours and
// textures are display (sRGB) colours, lighting works on linear values, and a filmic curve brings the
// lit values (which may exceed 1) back into the display's range before they are encoded for it.

#include "platform/math/Math.h"

namespace ib {

class ColorSpace {
public:
    /// A display (sRGB) channel as linear light [0, 1] → [0, 1].
    static float ToLinear(float srgb);
    /// Linear light as a display (sRGB) channel [0, 1] → [0, 1] (clamped).
    static float ToDisplay(float linear);
    /// The filmic tone curve [>= 0] → [0, 1]: a toe that keeps shadows deep, a near-straight middle
    /// and a shoulder that rolls highlights off toward white (reached near 7) instead of clipping
    /// them at 1. 0 stays 0, 0.18 (mid grey) becomes about 0.27, 1 about 0.8.
    static float Filmic(float linear);
    /// A lit linear channel as the display shows it: Filmic, then ToDisplay.
    static float Present(float linear) { return ToDisplay(Filmic(linear)); }
    static Vec3 ToLinear(const Color& c) { return {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)}; }
};

}  // namespace ib
