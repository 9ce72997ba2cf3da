#pragma once
// Procedural animation of composite models: the pose named by an animator state (Animator::Pose)
// swings the parts of a model named by convention. Arms and legs swing about their top end
// (shoulder, hip), the head about its bottom end, the body about its centre; the model's root (the
// Animator's entity) can fall over or spin.
//
// The engine knows no pose of its own: the game registers each pose name its animator assets use,
// with the function that gives every part's offset over the pose's phase. A name nobody registered
// draws the model at rest.

#include <string>
#include <string_view>

#include "platform/math/Math.h"

namespace ib {

class ProceduralPose {
public:
    enum class Part { None, Root, Body, Head, ArmL, ArmR, LegL, LegR };

    /// A part's offset from its rest pose, applied about its pivot in its own axes.
    struct Offset {
        Quat rotation{1, 0, 0, 0};
        Vec3 translation{0, 0, 0};  // [metres, in the part's own axes]
        float scale = 1;
    };

    /// A pose: the offset of `part` at `phase` [0, 1] (looping states wrap, others hold at 1).
    using Function = Offset (*)(float phase, Part part);

    /// Makes `name` (exact, as an animator state's "pose" gives it) draw with `pose`; a second
    /// registration of a name replaces the first. Main thread only; the game registers its poses
    /// while its code loads, before the first frame.
    static void Register(std::string name, Function pose);
    /// The pose registered under `name`, or null (the rest pose).
    static Function Find(std::string_view name);

    /// The part an entity name stands for: "Body", "Head", "ArmL", "ArmR", "LegL", "LegR" (exact);
    /// None for any other name.
    static Part PartOf(std::string_view entityName);
    /// The offset of `part` in `pose` at `phase` [0, 1] (clamped); a null pose is the rest pose.
    static Offset Evaluate(Function pose, float phase, Part part);
    /// The offset during a crossfade: `blend` [0, 1] of the way from (a, phaseA) to (b, phaseB).
    static Offset Blend(Function a, float phaseA, Function b, float phaseB, float blend, Part part);
    /// Where a part turns, as a fraction of its height from its centre: +0.5 top, -0.5 bottom.
    static float PivotOf(Part part);
};

}  // namespace ib
