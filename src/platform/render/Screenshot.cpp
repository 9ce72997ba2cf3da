/*
 * Writes RGBA pixels to PNG files and builds time-stamped names for new pictures in the player's
 * pictures folder.
 */
#include "platform/render/Screenshot.h"

#include <stb_image_write.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <system_error>

namespace ib {

bool Screenshot::WritePng(const std::filesystem::path& file, int width, int height,
                          const std::vector<uint8_t>& rgba) {
    // Widened to size_t before multiplying, so a large picture does not overflow int. A longer
    // buffer passes; its excess is not written.
    if (width < 1 || height < 1 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return false;
    // With an error code the call reports failure without throwing; a folder that could not be
    // made then shows up as a failed write below.
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    return stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

std::filesystem::path Screenshot::PicturesFolder() {
    // A variable set to an empty string counts as unset.
    if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && *xdg) return xdg;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / "Pictures";
    return "Pictures";
}

std::filesystem::path Screenshot::NewPicturePath() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::filesystem::path folder = PicturesFolder();
    std::filesystem::path file = folder / ("ironback-" + std::string(stamp) + ".png");
    // A second picture within the same second gets "-2", the next "-3". Nothing is created here,
    // so the name counts as taken only once its file exists.
    for (int n = 2; std::filesystem::exists(file); ++n)
        file = folder / ("ironback-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
    return file;
}

}  // namespace ib
