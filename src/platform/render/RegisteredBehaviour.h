#pragma once
// A behaviour listed, while enabled, in one list per type across every world, in the order they were
// enabled, so the renderer reads the scene's lights and atmospheres without searching it. Entries
// that read empty (their world is gone) are dropped whenever one leaves.
//   class Light : public RegisteredBehaviour<Light> { ... };   Light::all()

#include <algorithm>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ib {

template <typename T>
class RegisteredBehaviour : public Behaviour {
public:
    void OnEnable() override { List().emplace_back(static_cast<T*>(this)); }
    void OnDisable() override {
        const Ref<T> self(static_cast<T*>(this));
        std::erase_if(List(), [&self](const Ref<T>& r) { return r == self || !r; });
    }

    /// The enabled ones of every world, oldest first.
    static const std::vector<Ref<T>>& all() { return List(); }

private:
    static std::vector<Ref<T>>& List() {
        static std::vector<Ref<T>> list;
        return list;
    }
};

}  // namespace ib
