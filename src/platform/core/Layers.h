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

}  // namespace ib::Layers
