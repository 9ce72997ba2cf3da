#pragma once
// The size of the game's screen (the window's drawable area, or the headless frame). One per process;
// the app sets it from the window and on every resize. Headless it stays 1280×720 unless set.

namespace ib {

/// Edges of the screen that a notch, rounded corners or the system's bars cover [pixels, >= 0].
struct SafeInsets {
    int left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const SafeInsets&) const = default;
};

class Screen {
public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    /// Width [pixels, >= 1].
    static int width();
    /// Height [pixels, >= 1].
    static int height();
    /// Width / height.
    static float aspect();
    /// Sets the size [pixels]; values below 1 read as 1.
    static void SetSize(int width, int height);
    /// What the UI keeps clear of (see SafeInsets) [default none]; negative values read as 0, and
    /// insets never leave less than a quarter of either side.
    static void SetSafeInsets(const SafeInsets& insets);
    static const SafeInsets& safeInsets();
};

}  // namespace ib
