#pragma once
// Where the game's asset files live (scenes/, prefabs/, animators/, sounds/, sprites/, fonts/).

#include <filesystem>
#include <string_view>

namespace ib::Assets {

/// Sets the assets folder [default: "assets" under the working directory].
void SetRoot(std::filesystem::path root);
const std::filesystem::path& Root();
/// The path of `name` inside `folder` ("sounds", "shot.wav" → <root>/sounds/shot.wav).
std::filesystem::path PathOf(std::string_view folder, std::string_view name);
/// Whether `name` is a plain file name inside its folder (no "..", no absolute path, no
/// separators beyond sub-folders), so scene values cannot point outside the assets.
bool IsSafeName(std::string_view name);

}  // namespace ib::Assets
