/*
 * Each late frame, copies the world pose of one named model node, moved by an offset, to its own
 * entity. The node's index is cached against the model pointer, so the name search runs again when
 * the renderer shows a different model.
 */
#include "platform/render/NodeAttachment.h"

#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"
#include "platform/render/ModelRenderer.h"

namespace ib {
namespace {
const bool reflected = [] {
    Reflect<NodeAttachment>()
        .Field("model", &NodeAttachment::model)
        .Field("node", &NodeAttachment::node)
        .Field("offset", &NodeAttachment::offset);
    return true;
}();
}  // namespace

void NodeAttachment::OnLateFrame() {
    const Entity* holder = model.Get();
    if (!holder) return;
    const ModelRenderer* renderer = holder->GetComponent<ModelRenderer>().Get();
    const Model* shown = renderer ? renderer->loaded() : nullptr;
    if (!shown) return;
    if (shown != resolvedFor_) {  // found once per model file, not every frame
        resolvedFor_ = shown;
        index_ = -1;
        // Runs to the end, so the last of several equal names wins.
        for (size_t i = 0; i < shown->nodes.size(); ++i)
            if (shown->nodes[i].name == node) index_ = static_cast<int>(i);
    }
    // Null for index -1, when no name matched.
    const Entity* target = renderer->NodeEntity(index_);
    if (!target) return;
    const Transform& at = target->transform();
    transform().SetPositionAndRotation(at.position() + at.rotation() * offset, at.rotation());
}

}  // namespace ib
