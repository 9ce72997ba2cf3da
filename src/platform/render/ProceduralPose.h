#pragma once
// Procedural animation of composite models: a pose name and phase (from Animator::Pose) swing the
// parts of a model named by convention. Arms and legs swing about their top end (shoulder, hip),
// the head about its bottom end, the body about its centre; the model's root (the Animator's entity)
// can fall over or spin. Pose names are matched by the word they contain, ignoring case:
// "walk", "run", "punch", "shoot"/"fire"/"aim", "die"/"death", "fall", "rage", "transform", anything
// else (idle) breathes.

#include <string_view>

#include "platform/math/Math.h"

namespace ib {

class ProceduralPose {
public:
    enum class Kind { Idle, Walk, Run, Punch, Shoot, Death, Fall, Rage, Transform };
    enum class Part { None, Root, Body, Head, ArmL, ArmR, LegL, LegR };

    /// A part's offset from its rest pose, applied about its pivot in its own axes.
    struct Offset {
        Quat rotation{1, 0, 0, 0};
        Vec3 translation{0, 0, 0};  // [metres, in the part's own axes]
        float scale = 1;
    };

    /// The pose kind a state's pose name stands for.
    static Kind Classify(std::string_view poseName);
    /// The part an entity name stands for: "Body", "Head", "ArmL", "ArmR", "LegL", "LegR" (exact);
    /// None for any other name.
    static Part PartOf(std::string_view entityName);
    /// The offset of `part` in pose `kind` at `phase` [0, 1].
    static Offset Evaluate(Kind kind, float phase, Part part);
    /// The offset during a crossfade: `blend` [0, 1] of the way from (a, phaseA) to (b, phaseB).
    static Offset Blend(Kind a, float phaseA, Kind b, float phaseB, float blend, Part part);
    /// Where a part turns, as a fraction of its height from its centre: +0.5 top, -0.5 bottom.
    static float PivotOf(Part part);
};

}  // namespace ib
