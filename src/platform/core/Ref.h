#pragma once
// Ref<T>: a weak reference to an entity or component by generational id. It reads empty as soon as
// its object is destroyed (also by a scene unload); dereferencing an empty Ref throws MissingReference.

#include <type_traits>

#include "platform/core/Errors.h"
#include "platform/core/Object.h"

namespace ib {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// Refers to `object` (null gives an empty Ref).
    Ref(T* object) {
        if (object) id_ = AsObject(object)->id();
    }
    Ref(T& object) : Ref(&object) {}
    /// Converts from a Ref to a derived type.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    /// The object, or null when it is gone.
    T* Get() const {
        Object* o = ObjectTable::Lookup(id_);
        if (!o) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>)
            return static_cast<T*>(o);
        else
            return dynamic_cast<T*>(o);
    }
    /// The object; throws MissingReference when it is gone.
    T& operator*() const { return Require(); }
    T* operator->() const { return &Require(); }
    T& Require() const {
        T* p = Get();
        if (!p)
            throw MissingReference(id_.generation == 0 ? "reference not set"
                                                       : "referenced object was destroyed");
        return *p;
    }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return id_ == other.id_; }
    bool operator==(const T* other) const { return Get() == other; }
    ObjectId id() const { return id_; }
    void Reset() { id_ = {}; }

private:
    static const Object* AsObject(const T* p) {
        if constexpr (std::is_base_of_v<Object, T>)
            return p;
        else
            return dynamic_cast<const Object*>(p);
    }
    ObjectId id_;
};

}  // namespace ib
