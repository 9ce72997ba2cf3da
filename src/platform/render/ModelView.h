#pragma once
// One model drawn on its own into a render texture (Renderer::DrawModel): a turning preview of a
// look in the UI. Plain data: the model, where its nodes stand, how it is seen, and what shows
// behind it.

#include <span>

#include "platform/math/Math.h"
#include "platform/render/NodePose.h"

namespace ib {

class Model;

struct ModelView {
    /// The model to draw (not owned; alive for the call). Null draws only the background.
    const Model* model = nullptr;
    /// Each node's local pose, indexed by node (e.g. a sampled clip); empty: the rest pose.
    std::span<const NodePose> pose;
    /// The model's root in the view's world (turn it here).
    Mat4 placement{1};
    /// World → view space and view → clip space, as a camera's (see SceneView).
    Mat4 view{1};
    Mat4 projection{1};
    /// Where the view looks from [world], for highlights and the rim light.
    Vec3 eye{0, 0, 0};
    /// What shows where the model is not (its alpha stays in the texture: transparent lets the UI
    /// behind show through).
    Color background{0, 0, 0, 0};
    /// The rim light on the model's parts [0, 1].
    float rim = 0.5f;
};

}  // namespace ib
