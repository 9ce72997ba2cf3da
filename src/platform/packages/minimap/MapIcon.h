#pragma once
// An entity's mark on the minimap: a sprite, a colour and a size. Listed by Minimap::icons() while
// the icon is enabled on an active entity.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/math/Math.h"

namespace ib {

class Entity;

class MapIcon : public Behaviour {
public:
    std::string sprite;  // sprite file name in assets/sprites/
    Color color = Color::White();
    float size = 1;  // drawn size relative to the map's default icon size [> 0]

    /// Removes the icon at the end of this frame (deferred: it stays on the entity and on the map
    /// until then). Calling it again changes nothing.
    void Remove();
    /// Whether Remove() was called and the frame has not yet ended.
    bool removing() const { return removing_; }
    /// Removes (deferred, as Remove) every icon of `entity` and its descendants, inactive ones too.
    static void RemoveFrom(Entity& entity);

    /// Lists the icon on the map.
    void OnEnable() override;
    /// Takes the icon off the map.
    void OnDisable() override;

private:
    bool removing_ = false;
};

}  // namespace ib
