#pragma once
// The input script's tap on a button, by entity path.

#include <string>

namespace ib {

class World;

/// Presses and releases the button on the entity at `path` as a finger on its centre would. False,
/// with the reason in `error`, when the entity is missing, inactive, not interactable, or covered
/// there by something else (a panel over it: the message names it).
bool ScriptTap(World& world, const std::string& path, std::string& error);

}  // namespace ib
