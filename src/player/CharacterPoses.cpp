/*
 * Defines poses as functions from a phase and a model part to that part's offset, with no state
 * between calls. Small helpers build rotations and timing curves, Gait and SideStep carry the
 * stepping motions, and thin wrappers fix their amounts or lay aimed arms over them. The table at
 * the end binds names to functions, so several figures share one motion, and a static initialiser
 * registers it. A part that a pose does not mention keeps its default offset.
 */
#include "player/CharacterPoses.h"

#include <cmath>
#include <string_view>
#include <utility>

#include "platform/render/ProceduralPose.h"

namespace ib {
namespace {

using Part = ProceduralPose::Part;
using Offset = ProceduralPose::Offset;

// Pitch: negative swings forward. Roll: positive tips to the left.
Quat Pitch(float degrees) {
    return Math::AngleAxis(degrees, Axis::Right);
}
Quat Roll(float degrees) {
    return Math::AngleAxis(degrees, Axis::Forward);
}
Quat Yaw(float degrees) {
    return Math::AngleAxis(degrees, Axis::Up);
}

// 0 → 1 → 0 over the phase, reaching 1 at `peak`.
float Strike(float p, float peak) {
    // With a peak of 0.35, phase 0.175 gives 0.5, 0.35 gives 1 and 0.675 gives 0.5 again. The peak
    // must lie below 1, or the falling side divides by zero.
    return p < peak ? p / peak : 1 - (p - peak) / (1 - peak);
}
float Ease(float t) {
    t = Math::Clamp01(t);
    // Starts and ends with zero speed: 0.25 gives about 0.16 and 0.5 gives 0.5. The clamp holds
    // the result at 1 for larger input, which Death relies on.
    return t * t * (3 - 2 * t);
}
float Wave(float p) {
    // One full sine over the phase, so phases 0 and 1 give the same pose and a loop closes without
    // a jump.
    return std::sin(2 * Math::Pi * p);
}

// `legs` and `arms` are the greatest swing in degrees and `lean` is a constant body pitch. For
// Walk at phase 0.25 the wave is 1: left leg -25, right leg 25, left arm 20, right arm -20.
Offset Gait(float p, Part part, float legs, float arms, float lean, float bob) {
    Offset o;
    const float s = Wave(p);
    switch (part) {
        case Part::LegL:
            o.rotation = Pitch(-legs * s);
            break;
        case Part::LegR:
            o.rotation = Pitch(legs * s);
            break;
        // The arms swing against the legs.
        case Part::ArmL:
            o.rotation = Pitch(arms * s);
            break;
        case Part::ArmR:
            o.rotation = Pitch(-arms * s);
            break;
        case Part::Body:
            o.rotation = Pitch(lean);
            break;
        case Part::Root:
            o.translation.y = bob * std::fabs(std::cos(2 * Math::Pi * p));
            // The absolute cosine peaks twice per cycle, at phases 0 and 0.5 when the legs pass
            // each other, and is 0 when they are furthest apart, so each step lifts the body once.
            break;
        default:
            break;
    }
    return o;
}

// Side steps: the legs open and close sideways, the body leans into the step. `side` +1 steps to
// the right, -1 to the left.
Offset SideStep(float p, Part part, float side) {
    Offset o;
    const float s = Wave(p);
    switch (part) {
        case Part::LegL:
            o.rotation = Roll(-18 * s * side);
            break;
        case Part::LegR:
            o.rotation = Roll(-18 * s * side);
            break;
        case Part::ArmL:
            // The arms sway by 6 degrees around a fixed 8-degree roll of opposite sign: stepping
            // right at phase 0.25, the left arm is at -2 and the right at 14.
            o.rotation = Roll(-8 + 6 * s * side);
            break;
        case Part::ArmR:
            o.rotation = Roll(8 + 6 * s * side);
            break;
        case Part::Body:
            o.rotation = Roll(-5 * side);
            break;
        case Part::Root:
            o.translation.y = 0.03f * std::fabs(std::cos(2 * Math::Pi * p));
            break;
        default:
            break;
    }
    return o;
}

// Arms held out toward the target, as the robot does while it aims.
Offset Aimed(Offset legs, Part part) {
    // Replaces the arm rotation instead of adding to it, so it has to be applied after the
    // stepping pose; legs, body and root pass through unchanged.
    if (part == Part::ArmL || part == Part::ArmR) legs.rotation = Pitch(-85);
    return legs;
}

Offset Idle(float p, Part part) {
    Offset o;
    const float wave = Wave(p);
    if (part == Part::Body || part == Part::Head) o.translation.y = 0.015f * wave;
    if (part == Part::ArmL) o.rotation = Roll(-3 - 2 * wave);
    if (part == Part::ArmR) o.rotation = Roll(3 + 2 * wave);
    return o;
}
Offset Walk(float p, Part part) {
    return Gait(p, part, 25, 20, 3, 0.03f);
}
Offset Run(float p, Part part) {
    return Gait(p, part, 45, 40, 12, 0.08f);
}
// Stepping backwards: the gait played in reverse, leaning back a little.
Offset WalkBack(float p, Part part) {
    // Phase 0.25 shows what the forward gait has at 0.75.
    return Gait(1 - p, part, 22, 16, -5, 0.03f);
}
Offset StrafeLeft(float p, Part part) {
    return SideStep(p, part, -1);
}
Offset StrafeRight(float p, Part part) {
    return SideStep(p, part, 1);
}
Offset AimWalkBack(float p, Part part) {
    return Aimed(WalkBack(p, part), part);
}
Offset AimStrafeLeft(float p, Part part) {
    return Aimed(StrafeLeft(p, part), part);
}
Offset AimStrafeRight(float p, Part part) {
    return Aimed(StrafeRight(p, part), part);
}

Offset Punch(float p, Part part) {
    Offset o;
    // The blow takes 35% of the phase and the return the rest, with both arms and the body back at
    // zero at the end.
    const float k = Strike(p, 0.35f);
    if (part == Part::ArmR) o.rotation = Pitch(-95 * k);
    if (part == Part::ArmL) o.rotation = Pitch(-30 * k);
    if (part == Part::Body) o.rotation = Yaw(-20 * k);
    return o;
}

Offset Shoot(float p, Part part) {
    Offset o;
    // The kick is strongest at the start and gone after a fifth of the phase: the arms go from -77
    // through -81 at phase 0.1 to -85, and then hold.
    const float recoil = p < 0.2f ? 8 * (1 - p / 0.2f) : 0;
    if (part == Part::ArmL || part == Part::ArmR) o.rotation = Pitch(-85 + recoil);
    return o;
}

Offset Death(float p, Part part) {
    Offset o;
    // The fall is over at 70% of the phase and the end pose is held from there. At phase 0.35 the
    // factor is 0.5, so the root has tipped by 45 degrees.
    const float k = Ease(p / 0.7f);
    if (part == Part::Root) {
        o.rotation = Pitch(-90 * k);  // falls on its back
        o.translation.y = -0.1f * k;
    }
    if (part == Part::ArmL) o.rotation = Roll(-60 * k);
    if (part == Part::ArmR) o.rotation = Roll(60 * k);
    return o;
}

// A held pose: the phase is ignored.
Offset Fall(float, Part part) {
    Offset o;
    if (part == Part::ArmL) o.rotation = Roll(-120);
    if (part == Part::ArmR) o.rotation = Roll(120);
    if (part == Part::LegL) o.rotation = Pitch(-20);
    if (part == Part::LegR) o.rotation = Pitch(15);
    return o;
}

Offset Rage(float p, Part part) {
    Offset o;
    // Four whole shakes per phase, so it starts and ends at zero. The arms move between 140 and
    // 160 degrees, mirrored left and right.
    const float shake = 10 * std::sin(8 * Math::Pi * p);
    if (part == Part::ArmL) o.rotation = Roll(-150 - shake);
    if (part == Part::ArmR) o.rotation = Roll(150 + shake);
    if (part == Part::Head) o.rotation = Pitch(-15);
    if (part == Part::Body) o.rotation = Pitch(-8);
    return o;
}

Offset Transform(float p, Part part) {
    Offset o;
    if (part == Part::Root) {
        // Two whole turns, so the figure ends facing the way it started.
        o.rotation = Yaw(720 * Ease(p));
        // Shrinks to 0.65 at half the phase and is back at full size at the end.
        o.scale = 1 - 0.35f * std::sin(Math::Pi * p);
    }
    if (part == Part::ArmL) o.rotation = Roll(-90 * std::sin(Math::Pi * p));
    if (part == Part::ArmR) o.rotation = Roll(90 * std::sin(Math::Pi * p));
    return o;
}

// The robot's backward and sideways steps use the aimed variants, while its walk and run keep
// swinging arms.
const std::pair<std::string_view, ProceduralPose::Function> kPoses[] = {
    {"gorilla_idle", Idle},
    {"gorilla_walk", Walk},
    {"gorilla_run", Run},
    {"gorilla_walk_back", WalkBack},
    {"gorilla_strafe_left", StrafeLeft},
    {"gorilla_strafe_right", StrafeRight},
    {"gorilla_punch", Punch},
    {"gorilla_die", Death},
    {"gorilla_fall", Fall},
    {"gorilla_rage", Rage},
    {"robot_idle", Idle},
    {"robot_walk", Walk},
    {"robot_run", Run},
    {"robot_walk_back", AimWalkBack},
    {"robot_strafe_left", AimStrafeLeft},
    {"robot_strafe_right", AimStrafeRight},
    {"robot_aim", Shoot},
    {"robot_fire", Shoot},
    {"robot_punch", Punch},
    {"robot_die", Death},
    {"robot_rage", Rage},
    {"transform", Transform},
    {"trooper_idle", Idle},
    {"trooper_walk", Walk},
    {"trooper_run", Run},
    {"trooper_shoot", Shoot},
    {"trooper_death", Death},
};

// Must stay below the table: statics in one source file are initialised in order, and Register
// reads it.
const bool registered = [] {
    CharacterPoses::Register();
    return true;
}();

}  // namespace

void CharacterPoses::Register() {
    for (const auto& [name, pose] : kPoses) ProceduralPose::Register(std::string(name), pose);
}

}  // namespace ib
