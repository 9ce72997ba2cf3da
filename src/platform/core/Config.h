#pragma once
// The project's text settings (web addresses, contact addresses), read from assets/project.json's
// "settings" object at start-up, so no such value is a literal in code.

#include <string>

namespace ib::Config {

/// The setting `key`, or `fallback` when the project does not set it.
std::string GetText(const std::string& key, const std::string& fallback = "");
void SetText(const std::string& key, const std::string& value);

}  // namespace ib::Config
