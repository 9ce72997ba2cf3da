#pragma once
// Base of everything a Ref can point at, and the table of generational ids behind Refs.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ib {

/// A slot index plus a generation. Generation 0 is never issued, so a default id is always empty.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
};

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    /// The object's id; empty until the object is registered with the table (entities and components
    /// get one when they join a world).
    ObjectId id() const { return id_; }
    /// False once the object was destroyed (its id then reads empty everywhere).
    bool alive() const { return id_.generation != 0; }

private:
    friend class ObjectTable;
    ObjectId id_;
};

/// The process-wide table behind every Ref. Main thread only.
class ObjectTable {
public:
    /// Gives `object` a fresh id.
    static void Register(Object& object);
    /// Bumps the slot's generation: every id of `object` reads empty from now on. The object itself
    /// is untouched (it is freed by its owner later).
    static void Revoke(Object& object);
    /// The live object behind `id`, or null.
    static Object* Lookup(ObjectId id) {
        auto& s = Slots();
        if (id.index >= s.size()) return nullptr;
        const Slot& slot = s[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    /// Number of live objects (for tests and dumps).
    static size_t LiveCount();

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    static std::vector<Slot>& Slots();
    static std::vector<uint32_t>& FreeList();
};

}  // namespace ib
