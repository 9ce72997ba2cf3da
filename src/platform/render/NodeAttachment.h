#pragma once
// Keeps its entity on a node of a model that a ModelRenderer shows, as a gun held in a hand: each
// late frame the entity takes the node's world position and rotation, moved by `offset` along the
// node's axes. It follows whichever model file the renderer shows now (a look swapped in a level
// included). Without the model, or a node of that name, the entity stays where it is.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace ib {

class Entity;
class Model;

class NodeAttachment : public Behaviour {
public:
    /// The entity that carries the ModelRenderer.
    Ref<Entity> model;
    /// The node's name in the model file ("hand_r").
    std::string node;
    /// Where the entity sits from the node [metres, along the node's axes].
    Vec3 offset{0, 0, 0};

    void OnLateFrame() override;

private:
    const Model* resolvedFor_ = nullptr;  // the model the index below was found in
    int index_ = -1;
};

}  // namespace ib
