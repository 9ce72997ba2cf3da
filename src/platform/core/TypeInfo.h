#pragma once
// What the engine knows about a component or record type: its name, the per-frame hooks it
// overrides, how to create it by name, its scene fields and its named operations (see Reflection.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Hooks.h"
#include "platform/core/TypeName.h"

namespace ib {

class Component;
struct TypeDesc;

struct FieldInfo {
    std::string name;
    const TypeDesc* desc = nullptr;
    std::function<void*(void*)> address;  // the field inside an object of the owning type
};

/// A scene-facing operation: no argument, or one int or one text.
struct OperationInfo {
    enum class Arg { None, Int, Text };
    std::string name;
    Arg arg = Arg::None;
    std::function<void(Component&, const OperationArg&)> invoke;
};

struct RecordInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    const FieldInfo* FindField(std::string_view n) const {
        for (const auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
};

/// Everything known about a component or record type.
struct TypeInfo : RecordInfo {
    bool isComponent = false;
    bool registered = false;  // has a Reflect block (creatable by name)
    uint32_t hooks = 0;
    std::function<std::unique_ptr<Component>()> create;  // null for abstract and record types
    void* (*toObject)(Component*) = nullptr;             // a component as a pointer to its exact type
    std::vector<OperationInfo> operations;
    std::vector<const TypeInfo*> bases;
    const OperationInfo* FindOperation(std::string_view n) const;
    /// Whether this type is `other` or derives from it (as registered with Base).
    bool IsA(const TypeInfo& other) const;
};

/// The registry of types by name. Filled during static initialisation; read-only afterwards.
class TypeRegistry {
public:
    static const TypeInfo* Find(std::string_view name);
    static void Add(TypeInfo& info);
    static std::vector<const TypeInfo*> All();
};

template <class T>
TypeInfo& TypeInfoOf() {
    static TypeInfo info = [] {
        TypeInfo i;
        i.name = TypeNameOf<T>();
        i.isComponent = std::is_base_of_v<Component, T>;
        i.hooks = HookMaskOf<T>();
        if constexpr (std::is_base_of_v<Component, T>) {
            i.toObject = [](Component* c) -> void* { return static_cast<T*>(c); };
            if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
                i.create = [] { return std::unique_ptr<Component>(new T()); };
        }
        return i;
    }();
    return info;
}

}  // namespace ib
