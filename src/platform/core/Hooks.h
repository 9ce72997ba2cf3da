#pragma once
// Which per-frame hooks a behaviour type overrides, found at compile time, so the engine calls only
// those and a type that overrides none costs nothing per frame.

#include <cstdint>
#include <type_traits>

namespace ib {

class Behaviour;
class Collider;
struct Collision;
class Gizmos;

enum HookBits : uint32_t {
    kHookFrame = 1u << 0,
    kHookLateFrame = 1u << 1,
    kHookPhysicsStep = 1u << 2,
    kHookTriggerEnter = 1u << 3,
    kHookTriggerStay = 1u << 4,
    kHookCollisionEnter = 1u << 5,
    kHookDrawGizmos = 1u << 6,
    kHookStart = 1u << 7,
    kHookTriggerExit = 1u << 8,
};

/// The hooks T overrides (T derives from Behaviour; hooks must be public to be seen).
template <class T>
constexpr uint32_t HookMaskOf() {
    if constexpr (!std::is_base_of_v<Behaviour, T>) {
        return 0;
    } else {
        uint32_t m = 0;
        if constexpr (!std::is_same_v<decltype(&T::OnFrame), void (Behaviour::*)()>) m |= kHookFrame;
        if constexpr (!std::is_same_v<decltype(&T::OnLateFrame), void (Behaviour::*)()>) m |= kHookLateFrame;
        if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Behaviour::*)()>)
            m |= kHookPhysicsStep;
        if constexpr (!std::is_same_v<decltype(&T::OnStart), void (Behaviour::*)()>) m |= kHookStart;
        if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), void (Behaviour::*)(Collider&)>)
            m |= kHookTriggerEnter;
        if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), void (Behaviour::*)(Collider&)>)
            m |= kHookTriggerStay;
        if constexpr (!std::is_same_v<decltype(&T::OnTriggerExit), void (Behaviour::*)(Collider&)>)
            m |= kHookTriggerExit;
        if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), void (Behaviour::*)(Collision&)>)
            m |= kHookCollisionEnter;
        if constexpr (!std::is_same_v<decltype(&T::OnDrawGizmos), void (Behaviour::*)(Gizmos&)>)
            m |= kHookDrawGizmos;
        return m;
    }
}

}  // namespace ib
