/*
 * Hands out and withdraws the ids that let weak references notice a destroyed object. Register
 * takes a freed slot or appends one, and Revoke empties it for reuse.
 */
#include "platform/core/Object.h"

namespace ib {

Object::~Object() {
    if (alive()) ObjectTable::Revoke(*this);
}

std::vector<ObjectTable::Slot>& ObjectTable::Slots() {
    static std::vector<Slot> slots(1);  // slot 0 stays unused
    return slots;
}

std::vector<uint32_t>& ObjectTable::FreeList() {
    static std::vector<uint32_t> free;
    return free;
}

void ObjectTable::Register(Object& object) {
    // Registering twice keeps the first id.
    if (object.alive()) return;
    auto& slots = Slots();
    auto& free = FreeList();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[index].object = &object;
    object.id_ = {index, slots[index].generation};
}

void ObjectTable::Revoke(Object& object) {
    if (!object.alive()) return;
    auto& slot = Slots()[object.id_.index];
    slot.object = nullptr;
    // An old id {5, 1} no longer matches slot 5 at generation 2. Wrapping skips 0, which marks an
    // empty id.
    if (++slot.generation == 0) slot.generation = 1;
    FreeList().push_back(object.id_.index);
    object.id_ = {};
}

size_t ObjectTable::LiveCount() {
    size_t n = 0;
    for (const auto& s : Slots()) n += s.object ? 1 : 0;
    return n;
}

}  // namespace ib
