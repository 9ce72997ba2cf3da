#pragma once
// A live preview of a model in the UI: the model file drawn alone into a small render texture each
// frame (Renderer::DrawModel), turning about its upright axis and playing its idle clip, shown as a
// square over the middle of its rect (the skin choices show each look this way). The whole model is
// framed from the front, a little above, under a studio light of its own, so a level's night does
// not darken it. A file that cannot be read logs one error naming it and draws nothing.
//
// Scene files: {"type": "ModelPreview", "model": "gorilla_frost.glb", "turnSpeed": 40}.

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/NodePose.h"
#include "platform/ui/Graphic.h"

namespace ib {

class Model;
class AnimationClip;

class ModelPreview : public Graphic {
public:
    /// The model's file name in assets/models.
    std::string model;
    /// The clip played in a loop, when the model has it ("" or a missing clip: the rest pose).
    std::string clip = "idle";
    /// How fast it turns [degrees per second of real time; negative turns the other way].
    float turnSpeed = 40;
    /// Where the turn starts: 0 shows the model's front [degrees].
    float startAngle = -25;
    /// The render texture's side [pixels, 16..1024]: the preview's sharpness, whatever its size on
    /// screen.
    int resolution = 256;
    /// Behind the model [display RGBA; transparent shows the UI behind].
    Color background{0, 0, 0, 0};

    void Draw(UiPainter& painter, const Rect& screen) const override;
    Layer layer() const override { return Layer::Content; }

    /// The model shown (loaded on the first draw, again when `model` changes), or null.
    const Model* loaded() const { return loaded_.get(); }

private:
    // Loads `model` when it changed; false when there is nothing to draw.
    bool Load() const;

    // Draw-time caches: the model with its framing, and the pose buffer (no per-frame allocation).
    mutable std::shared_ptr<const Model> loaded_;
    mutable std::string loadedName_;
    mutable const AnimationClip* clip_ = nullptr;
    mutable std::string clipName_;
    mutable std::vector<NodePose> pose_;
};

}  // namespace ib
