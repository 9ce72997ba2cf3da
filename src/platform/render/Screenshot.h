#pragma once
// Writing frames to PNG files, and where the player's screenshots go.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace ib {

class Screenshot {
public:
    /// Writes `rgba` (width × height × 4 bytes, top row first) as a PNG; false when it cannot.
    /// Creates missing folders.
    static bool WritePng(const std::filesystem::path& file, int width, int height,
                         const std::vector<uint8_t>& rgba);
    /// $XDG_PICTURES_DIR, else ~/Pictures (relative to the working folder when there is no HOME).
    static std::filesystem::path PicturesFolder();
    /// A fresh file name in PicturesFolder(): "ironback-YYYYMMDD-HHMMSS[-N].png".
    static std::filesystem::path NewPicturePath();
};

}  // namespace ib
