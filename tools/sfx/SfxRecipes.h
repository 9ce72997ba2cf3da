#pragma once
// The game's sound effects as recipes, and the writer that turns them into assets/sounds/*.wav.

#include <filesystem>
#include <string>
#include <vector>

#include "SfxSynth.h"

namespace ib::sfx {

/// Sample rate of every generated sound [Hz]; all are mono.
inline constexpr int kSampleRate = 22050;

/// Every sound the game uses: shot, laser, punch, blast, lock_on, transform, success, fail, tick,
/// engine (a seamless loop) and music (the background loop).
std::vector<SfxRecipe> GameSounds();
/// The file each of GameSounds() is written to: <dir>/<name>.wav.
std::vector<std::filesystem::path> GameSoundFiles(const std::filesystem::path& dir);
/// Writes each of GameSounds() as <dir>/<name>.wav, creating `dir`; returns the files written.
/// Throws std::runtime_error when a file cannot be written.
std::vector<std::filesystem::path> WriteGameSounds(const std::filesystem::path& dir);

}  // namespace ib::sfx
