/*
 * Holds text settings in one process-wide map, where setting a key again replaces its value.
 */
#include "platform/core/Config.h"

#include <map>

namespace ib::Config {
namespace {
std::map<std::string, std::string>& Values() {
    // Built on first use, so initialisation order across files does not matter.
    static std::map<std::string, std::string> values;
    return values;
}
}  // namespace

std::string GetText(const std::string& key, const std::string& fallback) {
    auto it = Values().find(key);
    return it == Values().end() ? fallback : it->second;
}

void SetText(const std::string& key, const std::string& value) {
    Values()[key] = value;
}

}  // namespace ib::Config
