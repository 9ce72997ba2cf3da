#pragma once
// Base of scene components reached through a static Instance(): the cached component while it is
// alive (even after its entity was deactivated), else the first T on an active entity in hierarchy
// order, else a fresh T on a new entity. A scene unload empties the cache, so the next access finds
// the new scene's component. RegisteredInstance.h lists the other kinds of Instance() beside this one.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeName.h"
#include "platform/core/World.h"

namespace ib {

template <class T>
class SingletonPattern : public Behaviour {
public:
    /// Never empty (see above).
    static T& Instance() {
        if (T* cached = _instance.Get()) return *cached;
        World& world = World::Current();
        Ref<T> found = world.FindFirst<T>();
        if (!found) found = Ref<T>(&world.CreateEntity(TypeNameOf<T>()).template AddComponent<T>());
        _instance = found;
        return *found;
    }

protected:
    static inline Ref<T> _instance;
};

}  // namespace ib
