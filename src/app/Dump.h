#pragma once
// The run's final state as one JSON object, for tests and scripts (--dump FILE).

#include <cstdint>
#include <string>

namespace ib {

class LogCapture;
class World;

/// scene, frames, game time, time scale, every settings key and value, analytics events, opened links,
/// log lines at warning level and above, the active flag of every entity under a canvas, the world
/// position of every entity tagged "Player" (the hero's forms), and a hash of the simulation state.
/// Keys are sorted, so equal runs give byte-identical text.
std::string DumpState(const World& world, int64_t frames, const LogCapture& log);

}  // namespace ib
