/*
 * Joins asset paths onto one process-wide root and, separately, judges names by their text alone
 * without touching the disk.
 */
#include "platform/core/Assets.h"

namespace ib::Assets {
namespace {
std::filesystem::path& RootPath() {
    static std::filesystem::path root = "assets";
    return root;
}
}  // namespace

void SetRoot(std::filesystem::path root) {
    RootPath() = std::move(root);
}
const std::filesystem::path& Root() {
    return RootPath();
}

std::filesystem::path PathOf(std::string_view folder, std::string_view name) {
    return RootPath() / std::filesystem::path(folder) / std::filesystem::path(name);
}

bool IsSafeName(std::string_view name) {
    // An absolute name would replace the root when PathOf joins it.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
    std::filesystem::path p(name);
    // Compares whole parts: "a/../b.wav" is refused, "a..b.wav" passes.
    for (const auto& part : p)
        if (part == ".." || part == ".") return false;
    return name.find('\0') == std::string_view::npos;
}

}  // namespace ib::Assets
