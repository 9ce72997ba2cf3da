/*
 * Keeps the process-wide screen size and safe insets, refitting the insets whenever either the
 * size or the request changes.
 */
#include "platform/render/Screen.h"

#include <algorithm>

namespace ib {
namespace {
int g_width = Screen::kDefaultWidth;
int g_height = Screen::kDefaultHeight;
SafeInsets g_insets;
// Kept as asked for, apart from the fitted result, so that growing the screen again brings back
// insets a smaller size had cut.
SafeInsets g_wanted;
// The wanted insets cut so the safe area keeps a quarter of the screen each way.
void FitInsets() {
    auto fit = [](int a, int b, int side, int& outA, int& outB) {
        a = std::max(a, 0), b = std::max(b, 0);
        // On a side of 1280 at most 960 may be covered: 800 and 400 make 1200, are scaled by 0.8
        // and become 640 and 320, keeping their proportion.
        const int most = side * 3 / 4;
        if (a + b > most) {
            const double k = static_cast<double>(most) / (a + b);
            a = static_cast<int>(a * k), b = static_cast<int>(b * k);
        }
        outA = a, outB = b;
    };
    fit(g_wanted.left, g_wanted.right, g_width, g_insets.left, g_insets.right);
    fit(g_wanted.bottom, g_wanted.top, g_height, g_insets.bottom, g_insets.top);
}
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
    // The floor of 1 also keeps aspect() from dividing by zero.
    g_width = std::max(width, 1);
    g_height = std::max(height, 1);
    FitInsets();
}
void Screen::SetSafeInsets(const SafeInsets& insets) {
    g_wanted = insets;
    FitInsets();
}
const SafeInsets& Screen::safeInsets() {
    return g_insets;
}

}  // namespace ib
