#pragma once
// One model drawn on its own into a render texture (Renderer::DrawModel): a turning preview of a
// look in the UI. Plain data: the model, how its nodes stand and how far it has turned; the
// renderer frames the whole model from the front, a little above.

#include <span>
#include <string_view>

#include "platform/math/Math.h"
#include "platform/render/NodePose.h"

namespace ib {

class Model;

struct ModelView {
    /// The model to draw (not owned; alive for the call), and its file name in assets/models as it
    /// was loaded by. A null model draws only the background.
    const Model* model = nullptr;
    std::string_view file;
    /// Each node's local pose, indexed by node (e.g. a sampled clip); empty: the rest pose.
    std::span<const NodePose> pose;
    /// How far the model has turned about its upright axis; 0 faces the viewer [degrees].
    float turn = 0;
    /// What shows where the model is not (its alpha stays in the texture: transparent lets the UI
    /// behind show through).
    Color background{0, 0, 0, 0};
    /// The rim light on a character's parts [0, 1].
    float rim = 0.5f;
};

}  // namespace ib
