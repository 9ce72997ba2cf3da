#pragma once
// Private to the platform (library types inside). Parses the text of one of the game's JSON files
// (scenes, prefabs, animators, settings) so that no input can take the game down: every fault the
// JSON library reports (bad syntax, a number too big for a double, bad UTF-8), a NUL byte and nesting
// deeper than a cap become one message naming the file, the line and the column.

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace ib {

/// Arrays and objects nested deeper than this are refused before parsing (the readers recurse).
constexpr int kMaxJsonDepth = 256;

/// Parses `text` (the contents of `file`) into `out`. On a fault returns false and sets `error` to
/// "FILE: /: expected valid JSON at line L, column C (what)".
bool ParseJsonText(const std::string& file, const std::string& text, nlohmann::json& out, std::string& error,
                   int maxDepth = kMaxJsonDepth);

}  // namespace ib
