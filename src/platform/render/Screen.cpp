#include "platform/render/Screen.h"

#include <algorithm>

namespace ib {
namespace {
int g_width = Screen::kDefaultWidth;
int g_height = Screen::kDefaultHeight;
}  // namespace

int Screen::width() {
    return g_width;
}
int Screen::height() {
    return g_height;
}
float Screen::aspect() {
    return static_cast<float>(g_width) / static_cast<float>(g_height);
}
void Screen::SetSize(int width, int height) {
    g_width = std::max(width, 1);
    g_height = std::max(height, 1);
}

}  // namespace ib
