#include <exception>
#include <nlohmann/json.hpp>

#include "platform/scene/JsonTextImpl.h"

namespace ib {
namespace {

using json = nlohmann::json;

std::string Position(const std::string& text, size_t offset) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The offset of the first bracket nested deeper than `maxDepth`, or npos. Skips strings.
size_t TooDeepAt(const std::string& text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string::npos;
}

// The library's own DOM builder, keeping the byte offset of the fault it reports: a number that
// overflows a double comes without a position of its own.
class PositionedDomParser : public nlohmann::detail::json_sax_dom_parser<json> {
public:
    using json_sax_dom_parser::json_sax_dom_parser;
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& /*lastToken*/, const Exception& ex) {
        offset = position;
        what = ex.what();
        return false;
    }
    size_t offset = 0;
    std::string what;
};

}  // namespace

bool ParseJsonText(const std::string& file, const std::string& text, json& out, std::string& error,
                   int maxDepth) {
    out = json();
    if (size_t at = TooDeepAt(text, maxDepth); at != std::string::npos) {
        error = file + ": /: expected arrays and objects nested at most " + std::to_string(maxDepth) +
                " deep (deeper at " + Position(text, at) + ")";
        return false;
    }
    // The library reads a NUL byte as the end of the text: whatever follows one would be dropped unread.
    if (size_t at = text.find('\0'); at != std::string::npos) {
        error = file + ": /: expected valid JSON at " + Position(text, at) + " (a NUL byte)";
        return false;
    }
    try {
        json doc;
        PositionedDomParser sax(doc, false);
        if (!json::sax_parse(text, &sax) || !sax.what.empty()) {
            // The library counts the offset one past the offending character.
            error = file + ": /: expected valid JSON at " +
                    Position(text, sax.offset > 0 ? sax.offset - 1 : 0) + " (" + sax.what + ")";
            return false;
        }
        out = std::move(doc);
        return true;
    } catch (const std::exception& e) {  // whatever else the library throws (allocation, ...)
        error = file + ": /: expected valid JSON (" + std::string(e.what()) + ")";
        return false;
    }
}

}  // namespace ib
