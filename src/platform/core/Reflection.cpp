/*
 * Keeps a process-wide map from type names to type descriptions, and answers queries about a
 * type's operations and bases. The map stores pointers only, so a registered TypeInfo must outlive
 * its use.
 */
#include "platform/core/Reflection.h"

#include <map>

namespace ib {
namespace {
std::map<std::string, TypeInfo*, std::less<>>& Registry() {
    static std::map<std::string, TypeInfo*, std::less<>> types;
    return types;
}
}  // namespace

const OperationInfo* TypeInfo::FindOperation(std::string_view n) const {
    for (const auto& op : operations)
        if (op.name == n) return &op;
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    if (this == &other) return true;
    // One flat pass is enough, since Reflect::Base also copies the base's own bases.
    for (const TypeInfo* b : bases)
        if (b == &other) return true;
    return false;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& r = Registry();
    auto it = r.find(name);
    return it == r.end() ? nullptr : it->second;
}

void TypeRegistry::Add(TypeInfo& info) {
    // A later type of the same name replaces the earlier entry.
    Registry()[info.name] = &info;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : Registry()) out.push_back(t);
    return out;
}

}  // namespace ib
