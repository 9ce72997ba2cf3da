#pragma once
// A chase camera for a bike, on the camera's entity: a fixed downward pitch, the target's heading
// followed with a critically damped turn, placed behind and above the target and pulled in along its
// line of sight when something on `lineOfSightMask` stands in the way. Keyboard shortcuts: G rights
// the bike with an upward kick (at most once every 2 s of game time), R restarts the scene.

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace ib {

class Rigidbody;

class MyBikeCam : public Behaviour {
public:
    /// Followed, as a rule a bike's root. Without one the camera and its keys do nothing.
    Ref<Entity> target;
    /// Smoothing time of the heading [seconds].
    float smooth = 0.3f;
    /// Pivot-to-camera distance with nothing in the way; the length of the line-of-sight ray [metres].
    float distance = 5;
    /// The pivot's height above the target's origin [metres].
    float height = 1;
    /// Fixed pitch [degrees, positive looks down].
    float Angle = 20;
    /// Layers that block the line of sight (none by default).
    uint32_t lineOfSightMask = 0;
    /// While not 0 the camera keeps its pose; the keys and the reset countdown still work.
    int32_t Switch = 0;
    /// The heading smoothing's angular speed, kept between frames.
    float yVelocity = 0;
    /// Time left before the next reset [seconds]; 0 allows one.
    float restTime = 0;
    /// The target's body, looked up from `target` every frame.
    Ref<Rigidbody> myRigidbody;

    /// Rights the bike, facing the camera's heading, with an upward kick; refused while restTime is
    /// not 0. The target needs a Rigidbody.
    void RestBike();
    /// How far from `target` the camera may stand along `direction` [metres]: the distance to the
    /// first blocking surface within `distance`, else `distance`.
    float AdjustLineOfSight(const Vec3& target, const Vec3& direction) const;

    void OnStart() override;
    void OnFrame() override;
};

}  // namespace ib
