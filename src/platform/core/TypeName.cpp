/*
 * Demangles a type's name through the C++ ABI library and cuts its leading namespaces, keeping the
 * raw name if demangling fails.
 */
#include "platform/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace ib {

std::string PlainTypeName(const std::type_info& info) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(info.name(), nullptr, nullptr, &status),
                                             std::free);
    std::string name = status == 0 && d ? d.get() : info.name();
    // Drop namespaces outside template arguments: "ib::Foo<ib::Bar>" → "Foo<ib::Bar>".
    int depth = 0;
    size_t cut = 0;
    for (size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] == '<') ++depth;
        if (name[i] == '>') --depth;
        // In "ib::Foo<ib::Bar>" cut becomes 4; the second "::" sits at depth 1 and is passed over.
        if (depth == 0 && name[i] == ':' && name[i + 1] == ':') cut = i + 2;
    }
    return name.substr(cut);
}

}  // namespace ib
