#include "platform/render/ProceduralPose.h"

#include <cctype>
#include <cmath>

namespace ib {
namespace {

bool Contains(std::string_view text, std::string_view word) {
    if (word.size() > text.size()) return false;
    for (size_t i = 0; i + word.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < word.size() && std::tolower(static_cast<unsigned char>(text[i + k])) == word[k]) ++k;
        if (k == word.size()) return true;
    }
    return false;
}

Quat Pitch(float degrees) { return Math::AngleAxis(degrees, Axis::Right); }   // negative swings forward
Quat Roll(float degrees) { return Math::AngleAxis(degrees, Axis::Forward); }
Quat Yaw(float degrees) { return Math::AngleAxis(degrees, Axis::Up); }

// 0 → 1 → 0 over the phase, reaching 1 at `peak`.
float Strike(float p, float peak) {
    return p < peak ? p / peak : 1 - (p - peak) / (1 - peak);
}
float Ease(float t) {
    t = Math::Clamp01(t);
    return t * t * (3 - 2 * t);
}

using Part = ProceduralPose::Part;
using Offset = ProceduralPose::Offset;

Offset Gait(float p, Part part, float legs, float arms, float lean, float bob) {
    Offset o;
    float s = std::sin(2 * Math::Pi * p);
    switch (part) {
        case Part::LegL: o.rotation = Pitch(-legs * s); break;
        case Part::LegR: o.rotation = Pitch(legs * s); break;
        case Part::ArmL: o.rotation = Pitch(arms * s); break;  // arms swing against the legs
        case Part::ArmR: o.rotation = Pitch(-arms * s); break;
        case Part::Body: o.rotation = Pitch(lean); break;
        case Part::Root: o.translation.y = bob * std::fabs(std::cos(2 * Math::Pi * p)); break;
        default: break;
    }
    return o;
}

}  // namespace

ProceduralPose::Kind ProceduralPose::Classify(std::string_view n) {
    if (Contains(n, "transform")) return Kind::Transform;
    if (Contains(n, "rage")) return Kind::Rage;
    if (Contains(n, "die") || Contains(n, "death") || Contains(n, "dead")) return Kind::Death;
    if (Contains(n, "fall")) return Kind::Fall;
    if (Contains(n, "punch") || Contains(n, "attack")) return Kind::Punch;
    if (Contains(n, "shoot") || Contains(n, "fire") || Contains(n, "aim")) return Kind::Shoot;
    if (Contains(n, "run")) return Kind::Run;
    if (Contains(n, "walk")) return Kind::Walk;
    return Kind::Idle;
}

ProceduralPose::Part ProceduralPose::PartOf(std::string_view n) {
    if (n == "Body") return Part::Body;
    if (n == "Head") return Part::Head;
    if (n == "ArmL") return Part::ArmL;
    if (n == "ArmR") return Part::ArmR;
    if (n == "LegL") return Part::LegL;
    if (n == "LegR") return Part::LegR;
    return Part::None;
}

float ProceduralPose::PivotOf(Part part) {
    switch (part) {
        case Part::ArmL: case Part::ArmR: case Part::LegL: case Part::LegR: return 0.5f;
        case Part::Head: return -0.5f;
        default: return 0;
    }
}

ProceduralPose::Offset ProceduralPose::Evaluate(Kind kind, float p, Part part) {
    p = Math::Clamp01(p);
    Offset o;
    const float wave = std::sin(2 * Math::Pi * p);
    switch (kind) {
        case Kind::Idle:
            if (part == Part::Body || part == Part::Head) o.translation.y = 0.015f * wave;
            if (part == Part::ArmL) o.rotation = Roll(-3 - 2 * wave);
            if (part == Part::ArmR) o.rotation = Roll(3 + 2 * wave);
            break;
        case Kind::Walk: return Gait(p, part, 25, 20, 3, 0.03f);
        case Kind::Run: return Gait(p, part, 45, 40, 12, 0.08f);
        case Kind::Punch: {
            float k = Strike(p, 0.35f);
            if (part == Part::ArmR) o.rotation = Pitch(-95 * k);
            if (part == Part::ArmL) o.rotation = Pitch(-30 * k);
            if (part == Part::Body) o.rotation = Yaw(-20 * k);
            break;
        }
        case Kind::Shoot: {
            float recoil = p < 0.2f ? 8 * (1 - p / 0.2f) : 0;
            if (part == Part::ArmL || part == Part::ArmR) o.rotation = Pitch(-85 + recoil);
            break;
        }
        case Kind::Death: {
            float k = Ease(p / 0.7f);
            if (part == Part::Root) {
                o.rotation = Pitch(-90 * k);  // falls on its back
                o.translation.y = -0.1f * k;
            }
            if (part == Part::ArmL) o.rotation = Roll(-60 * k);
            if (part == Part::ArmR) o.rotation = Roll(60 * k);
            break;
        }
        case Kind::Fall:
            if (part == Part::ArmL) o.rotation = Roll(-120);
            if (part == Part::ArmR) o.rotation = Roll(120);
            if (part == Part::LegL) o.rotation = Pitch(-20);
            if (part == Part::LegR) o.rotation = Pitch(15);
            break;
        case Kind::Rage: {
            float shake = 10 * std::sin(8 * Math::Pi * p);
            if (part == Part::ArmL) o.rotation = Roll(-150 - shake);
            if (part == Part::ArmR) o.rotation = Roll(150 + shake);
            if (part == Part::Head) o.rotation = Pitch(-15);
            if (part == Part::Body) o.rotation = Pitch(-8);
            break;
        }
        case Kind::Transform:
            if (part == Part::Root) {
                o.rotation = Yaw(720 * Ease(p));
                o.scale = 1 - 0.35f * std::sin(Math::Pi * p);
            }
            if (part == Part::ArmL) o.rotation = Roll(-90 * std::sin(Math::Pi * p));
            if (part == Part::ArmR) o.rotation = Roll(90 * std::sin(Math::Pi * p));
            break;
    }
    return o;
}

ProceduralPose::Offset ProceduralPose::Blend(Kind a, float phaseA, Kind b, float phaseB, float blend, Part part) {
    Offset x = Evaluate(a, phaseA, part);
    if (blend <= 0) return x;
    Offset y = Evaluate(b, phaseB, part);
    float t = Math::Clamp01(blend);
    Offset o;
    o.rotation = Math::Slerp(x.rotation, y.rotation, t);
    o.translation = Math::Lerp(x.translation, y.translation, t);
    o.scale = Math::Lerp(x.scale, y.scale, t);
    return o;
}

}  // namespace ib
