#pragma once
// A C++ type's plain name ("LevelManager"), without namespaces or template noise, for logs and files.

#include <string>
#include <typeinfo>

namespace ib {

/// Demangled name of `info` with namespaces dropped ("ib::Health" → "Health").
std::string PlainTypeName(const std::type_info& info);

template <class T>
const std::string& TypeNameOf() {
    static const std::string name = PlainTypeName(typeid(T));
    return name;
}

}  // namespace ib
