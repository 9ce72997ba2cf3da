#pragma once
// The input script's tap on a button, by entity path.

#include <string>

namespace ib {

class World;

/// Presses and releases the button on the entity at `path`. False, with the reason in `error`, when
/// the entity is missing, inactive, or not an interactable button.
bool ScriptTap(World& world, const std::string& path, std::string& error);

}  // namespace ib
