/*
 * Takes the window size from a text, writing it only once both numbers have passed, so a refused
 * text leaves the old size whole.
 */
#include "platform/render/WindowOptions.h"

#include <charconv>

namespace ib {

bool WindowOptions::ParseSize(std::string_view text) {
    size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    int w = 0, h = 0;
    auto a = std::from_chars(text.data(), text.data() + x, w);
    auto b = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
    // Each number must fill its side of the x: "1280x720p" stops at the p and is refused, and so
    // is "x720", whose left side is empty.
    if (a.ec != std::errc() || a.ptr != text.data() + x || b.ec != std::errc() ||
        b.ptr != text.data() + text.size())
        return false;
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    return true;
}

}  // namespace ib
