#pragma once
// Named layers [0, 31]. "Default" is 0 and "Ignore Raycast" 2 unless assets/project.json says otherwise.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ib::Layers {

/// Replaces the names with those of `layers` (index = position; empty names leave a slot unnamed).
void SetNames(const std::vector<std::string>& layers);
/// The layer index of `name`, or -1.
int NameToLayer(std::string_view name);
/// The name of layer `index`, or "" when unnamed or out of range.
std::string LayerToName(int index);
/// A mask with the bits of the named layers.
uint32_t GetMask(std::initializer_list<std::string_view> names);
/// Every layer except "Ignore Raycast": what ray casts hit by default.
uint32_t DefaultRaycastMask();

/// Whether colliders on layers `a` and `b` touch and set off each other's triggers. Every pair does
/// until told otherwise (assets/project.json's "ignoreLayerCollisions", or IgnoreCollision); a
/// layer outside [0, 31] meets every layer.
bool Collide(int a, int b);
/// Stops (or, with false, restarts) collisions between layers `a` and `b`, both ways. Colliders
/// that already overlap go on meeting until they part. Outside [0, 31] it changes nothing.
void IgnoreCollision(int a, int b, bool ignore = true);
/// Every pair of layers collides again.
void ResetCollisions();
/// Whether some layer in mask `a` collides with some layer in mask `b`.
bool MasksCollide(uint32_t a, uint32_t b);

}  // namespace ib::Layers
