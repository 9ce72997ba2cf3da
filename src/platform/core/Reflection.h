#pragma once
// The reflection registry: for each component or record type, the fields scene files may set and the
// operations that scene bindings and scheduled calls may name. Registered once beside each type:
//
//   Reflect<LevelManager>()
//       .Field("StartLevel", &LevelManager::StartLevel)
//       .Call("NextLevel", &LevelManager::NextLevel);
//
// Field types understood: bool, integers, floats, std::string (text, or an asset name with `Asset`),
// Vec2, Vec3, Color, enums registered with ReflectEnum, Ref<Entity>, Ref<component or interface>,
// Event, std::vector of any of these, and records (plain structs with their own Reflect block).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Entity.h"
#include "platform/core/Event.h"
#include "platform/core/Hooks.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/TypeName.h"
#include "platform/math/Math.h"

namespace ib {

// GCC 12 takes the scoped enumerators Vec2 and Vec3 for declarations shadowing the types of the same name.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
enum class FieldKind {
    Bool,
    Int,
    Float,
    Text,
    Vec2,
    Vec3,
    Color,
    Enum,
    EntityRef,
    ComponentRef,
    Asset,
    Array,
    Record,
    Event
};
#pragma GCC diagnostic pop

/// How one C++ value type is read and written by scene files. Accessors take a pointer to the value.
struct TypeDesc {
    FieldKind kind = FieldKind::Bool;
    std::string name;  // for messages: "float", "array of int", "component Health"
    bool (*getBool)(const void*) = nullptr;
    void (*setBool)(void*, bool) = nullptr;
    int64_t (*getInt)(const void*) = nullptr;
    void (*setInt)(void*, int64_t) = nullptr;
    double (*getFloat)(const void*) = nullptr;
    void (*setFloat)(void*, double) = nullptr;
    std::vector<std::pair<std::string, int64_t>> enumValues;
    // Entity and component references.
    Object* (*getRef)(const void*) = nullptr;
    void (*setRef)(void*, Object*) = nullptr;
    bool (*accepts)(Component*) = nullptr;  // component refs: is this component of the right type
    Object* (*findOn)(Entity&) = nullptr;   // component refs: the first fitting component on an entity
    std::string assetFolder;                // assets: folder under assets/
    // Arrays.
    const TypeDesc* element = nullptr;
    size_t (*size)(const void*) = nullptr;
    void (*resize)(void*, size_t) = nullptr;
    void* (*at)(void*, size_t) = nullptr;
    // Records.
    const RecordInfo* record = nullptr;
};

template <class M>
TypeDesc& MutableDescOf();
template <class M>
const TypeDesc& DescOf() {
    return MutableDescOf<M>();
}

namespace detail {
template <class>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
    using Element = E;
};
template <class>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

template <class M>
TypeDesc MakeDesc() {
    TypeDesc d;
    if constexpr (std::is_same_v<M, bool>) {
        d.kind = FieldKind::Bool;
        d.name = "bool";
        d.getBool = [](const void* p) { return *static_cast<const bool*>(p); };
        d.setBool = [](void* p, bool v) { *static_cast<bool*>(p) = v; };
    } else if constexpr (std::is_enum_v<M>) {
        d.kind = FieldKind::Enum;
        d.name = "enum " + TypeNameOf<M>();
        d.getInt = [](const void* p) { return static_cast<int64_t>(*static_cast<const M*>(p)); };
        d.setInt = [](void* p, int64_t v) { *static_cast<M*>(p) = static_cast<M>(v); };
    } else if constexpr (std::is_integral_v<M>) {
        d.kind = FieldKind::Int;
        d.name = "int";
        d.getInt = [](const void* p) { return static_cast<int64_t>(*static_cast<const M*>(p)); };
        d.setInt = [](void* p, int64_t v) { *static_cast<M*>(p) = static_cast<M>(v); };
    } else if constexpr (std::is_floating_point_v<M>) {
        d.kind = FieldKind::Float;
        d.name = "float";
        d.getFloat = [](const void* p) { return static_cast<double>(*static_cast<const M*>(p)); };
        d.setFloat = [](void* p, double v) { *static_cast<M*>(p) = static_cast<M>(v); };
    } else if constexpr (std::is_same_v<M, std::string>) {
        d.kind = FieldKind::Text;
        d.name = "text";
    } else if constexpr (std::is_same_v<M, Vec2>) {
        d.kind = FieldKind::Vec2;
        d.name = "vec2";
    } else if constexpr (std::is_same_v<M, Vec3>) {
        d.kind = FieldKind::Vec3;
        d.name = "vec3";
    } else if constexpr (std::is_same_v<M, Color>) {
        d.kind = FieldKind::Color;
        d.name = "colour";
    } else if constexpr (std::is_same_v<M, Event>) {
        d.kind = FieldKind::Event;
        d.name = "event";
    } else if constexpr (std::is_same_v<M, Ref<Entity>>) {
        d.kind = FieldKind::EntityRef;
        d.name = "entity";
        d.getRef = [](const void* p) -> Object* { return static_cast<const Ref<Entity>*>(p)->Get(); };
        d.setRef = [](void* p, Object* o) {
            *static_cast<Ref<Entity>*>(p) = Ref<Entity>(static_cast<Entity*>(o));
        };
    } else if constexpr (IsRef<M>::value) {
        using T = typename IsRef<M>::Target;
        d.kind = FieldKind::ComponentRef;
        d.name = "component " + TypeNameOf<T>();
        d.getRef = [](const void* p) -> Object* {
            T* t = static_cast<const M*>(p)->Get();
            if constexpr (std::is_base_of_v<Object, T>)
                return t;
            else
                return dynamic_cast<Object*>(t);
        };
        d.setRef = [](void* p, Object* o) {
            *static_cast<M*>(p) = M(o ? dynamic_cast<T*>(static_cast<Component*>(o)) : nullptr);
        };
        d.accepts = [](Component* c) { return dynamic_cast<T*>(c) != nullptr; };
        d.findOn = [](Entity& e) -> Object* {
            for (Component* c : e.components())
                if (dynamic_cast<T*>(c)) return c;
            return nullptr;
        };
    } else if constexpr (IsVector<M>::value) {
        using E = typename IsVector<M>::Element;
        d.kind = FieldKind::Array;
        d.element = &MutableDescOf<E>();
        d.name = "array of " + d.element->name;
        d.size = [](const void* p) { return static_cast<const M*>(p)->size(); };
        d.resize = [](void* p, size_t n) { static_cast<M*>(p)->resize(n); };
        d.at = [](void* p, size_t i) -> void* { return &(*static_cast<M*>(p))[i]; };
    } else {
        static_assert(std::is_class_v<M>, "unsupported field type");
        d.kind = FieldKind::Record;
        d.name = TypeNameOf<M>();
        d.record = &TypeInfoOf<M>();
    }
    return d;
}
}  // namespace detail

template <class M>
TypeDesc& MutableDescOf() {
    static TypeDesc d = detail::MakeDesc<M>();
    return d;
}

/// Registers the names of an enum's values for scene files.
template <class E>
void ReflectEnum(std::initializer_list<std::pair<const char*, E>> values) {
    auto& d = MutableDescOf<E>();
    d.enumValues.clear();
    for (auto& [n, v] : values) d.enumValues.emplace_back(n, static_cast<int64_t>(v));
}

/// Builder of one type's registration; see the top of this file.
template <class T>
class Reflect {
public:
    Reflect() : info_(TypeInfoOf<T>()) {
        if (!info_.registered) {
            info_.registered = true;
            TypeRegistry::Add(info_);
        }
    }

    template <class M>
    Reflect& Field(const char* name, M T::*member) {
        AddField(name, &MutableDescOf<M>(), member);
        return *this;
    }
    /// A text field naming a file in assets/<folder>/.
    Reflect& Asset(const char* name, std::string T::*member, const char* folder) {
        static std::vector<std::unique_ptr<TypeDesc>> owned;  // one desc per folder and field
        auto d = std::make_unique<TypeDesc>();
        d->kind = FieldKind::Asset;
        d->name = std::string("asset in ") + folder;
        d->assetFolder = folder;
        AddField(name, d.get(), member);
        owned.push_back(std::move(d));
        return *this;
    }
    Reflect& Call(const char* name, void (T::*fn)()) {
        AddOp(name, OperationInfo::Arg::None, [fn](Component& c, const OperationArg&) { (Self(c).*fn)(); });
        return *this;
    }
    Reflect& Call(const char* name, void (T::*fn)(int)) {
        AddOp(name, OperationInfo::Arg::Int,
              [fn](Component& c, const OperationArg& a) { (Self(c).*fn)(static_cast<int>(a.intValue)); });
        return *this;
    }
    Reflect& Call(const char* name, void (T::*fn)(const std::string&)) {
        AddOp(name, OperationInfo::Arg::Text,
              [fn](Component& c, const OperationArg& a) { (Self(c).*fn)(a.textValue); });
        return *this;
    }
    Reflect& Call(const char* name, void (T::*fn)(std::string)) {
        AddOp(name, OperationInfo::Arg::Text,
              [fn](Component& c, const OperationArg& a) { (Self(c).*fn)(a.textValue); });
        return *this;
    }
    /// Takes over the fields and operations of a registered base type.
    template <class B>
    Reflect& Base() {
        static_assert(std::is_base_of_v<B, T>);
        const TypeInfo& b = TypeInfoOf<B>();
        for (const auto& f : b.fields) {
            FieldInfo copy = f;
            auto inner = f.address;
            copy.address = [inner](void* obj) -> void* {
                return inner(static_cast<B*>(static_cast<T*>(obj)));
            };
            info_.fields.push_back(std::move(copy));
        }
        for (const auto& op : b.operations) info_.operations.push_back(op);
        info_.bases.push_back(&b);
        for (const TypeInfo* bb : b.bases) info_.bases.push_back(bb);
        return *this;
    }

private:
    static T& Self(Component& c) { return static_cast<T&>(c); }
    template <class M>
    void AddField(const char* name, const TypeDesc* desc, M T::*member) {
        FieldInfo f;
        f.name = name;
        f.desc = desc;
        f.address = [member](void* obj) -> void* { return &(static_cast<T*>(obj)->*member); };
        info_.fields.push_back(std::move(f));
    }
    void AddOp(const char* name, OperationInfo::Arg arg,
               std::function<void(Component&, const OperationArg&)> fn) {
        static_assert(std::is_base_of_v<Component, T>, "operations belong to components");
        info_.operations.push_back({name, arg, std::move(fn)});
    }
    TypeInfo& info_;
};

}  // namespace ib
