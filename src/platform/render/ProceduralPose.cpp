/*
 * Maps pose names to plain functions and evaluates them one model part at a time. A caller finds a
 * function by name, turns an entity name into a part, and gets that part's offset, either from one
 * pose or mixed from two during a crossfade.
 */
#include "platform/render/ProceduralPose.h"

#include <map>

namespace ib {
namespace {

// Built on first use, so registrations made while the game's code loads find it ready.
std::map<std::string, ProceduralPose::Function, std::less<>>& Table() {
    static std::map<std::string, ProceduralPose::Function, std::less<>> table;
    return table;
}

}  // namespace

void ProceduralPose::Register(std::string name, Function pose) {
    Table()[std::move(name)] = pose;
}

ProceduralPose::Function ProceduralPose::Find(std::string_view name) {
    // The map's std::less<> lets find take the string_view without building a string.
    const auto& table = Table();
    auto it = table.find(name);
    return it == table.end() ? nullptr : it->second;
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
        case Part::ArmL:
        case Part::ArmR:
        case Part::LegL:
        case Part::LegR:
            return 0.5f;
        case Part::Head:
            return -0.5f;
        default:
            return 0;
    }
}

ProceduralPose::Offset ProceduralPose::Evaluate(Function pose, float phase, Part part) {
    return pose ? pose(Math::Clamp01(phase), part) : Offset{};
}

// A null side counts as the identity offset, so fading to no pose eases back to rest. Scales 1 and
// 2 at blend 0.25 give 1.25.
ProceduralPose::Offset ProceduralPose::Blend(Function a, float phaseA, Function b, float phaseB, float blend,
                                             Part part) {
    Offset x = Evaluate(a, phaseA, part);
    // Outside a crossfade the second pose is not evaluated.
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
