#pragma once
// Keys stepping clips whose planted feet hold still on the ground while the body travels: each limb
// plants its end joint for the stance share of the cycle and slides it back at exactly the travel
// speed (stride per cycle), then swings it forward through the air; the limbs are bent to reach
// their targets. The engine stretches a clip over its animator state's length, so a stride must be
// the state's travel speed times its length for the feet to stay put.

#include <functional>
#include <string>
#include <vector>

#include "AnimationClip.h"
#include "ClipKeyer.h"

namespace ib::models {

class Gait {
public:
    struct Limb {
        std::string upper, lower, end;  // joint names, e.g. thigh_l, shin_l, foot_l
        float offset = 0;               // where in the cycle its stance starts [0, 1)
        float bend = 1;                 // > 0: the middle joint bends forwards (a knee); < 0: backwards
    };
    struct Step {
        glm::vec2 direction{0, 1};  // travel in the model's x/z plane (unit; the model faces +z, left is +x)
        float stride = 1;           // metres travelled per cycle
        float stance = 0.5f;        // share of the cycle each limb is planted (0, 1)
        float lift = 0.1f;          // how high a swinging end rises [metres]
        float crouch = 0;           // how far the body sinks while stepping [metres]
        float bob = 0;              // how far it rises and falls twice a cycle [metres]
    };

    // A looping clip `name` of `seconds` (the state's length) with `keys` keys; `body` poses the
    // trunk and whatever the limbs leave free, before the limbs are placed.
    static AnimationClip Key(const ClipKeyer& keyer, const Skeleton& skeleton, const std::string& name,
                             float seconds, int keys, const std::vector<Limb>& limbs, const Step& step,
                             const ClipKeyer::PoseFunction& body);
    // Where a limb's end sits at `phase` relative to its rest position (model space).
    static glm::vec3 EndOffset(const Step& step, float phase);
    // The legs of an upright biped, each planted half a cycle after the other.
    static std::vector<Limb> BipedLegs();
};

}  // namespace ib::models
