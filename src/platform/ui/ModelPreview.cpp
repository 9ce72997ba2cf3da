/*
 * Renders a model into an off-screen texture on each draw and shows that texture as a centred
 * square. Draw first has Load bring the cached model and clip in line with the public names, then
 * builds the pose and turn from the clock, so no animation state is carried between frames. The
 * caches are mutable because Draw is const.
 */
#include "platform/ui/ModelPreview.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/render/ClipSampler.h"
#include "platform/render/Model.h"
#include "platform/render/ModelLoader.h"
#include "platform/render/ModelView.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiPainter.h"

namespace ib {
namespace {

const bool reflected = [] {
    Reflect<ModelPreview>()
        .Asset("model", &ModelPreview::model, "models")
        .Field("clip", &ModelPreview::clip)
        .Field("turnSpeed", &ModelPreview::turnSpeed)
        .Field("startAngle", &ModelPreview::startAngle)
        .Field("resolution", &ModelPreview::resolution)
        .Field("background", &ModelPreview::background);
    return true;
}();

}  // namespace

bool ModelPreview::Load() const {
    if (model != loadedName_) {
        // Recorded before loading, so a file that fails is tried and logged once, not on every
        // frame; it is tried again only after the name has changed.
        loadedName_ = model;
        loaded_.reset();
        // clip_ still holds the earlier model's clip, so the name must differ here even when both
        // models use the same clip name.
        clipName_ = "\n";  // look the clip up again
        if (model.empty()) return false;
        std::string error;
        loaded_ = ModelLoader::Shared(model, error);
        if (!loaded_) {
            Log::Error(entity().Path() + ": ModelPreview: model " + error);
            return false;
        }
        pose_ = loaded_->RestPose();
    }
    if (!loaded_) return false;
    if (clip != clipName_) {
        clipName_ = clip;
        clip_ = clip.empty() ? nullptr : loaded_->FindClip(clip);
    }
    return true;
}

void ModelPreview::Draw(UiPainter& painter, const Rect& screen) const {
    if (!Load()) return;
    const Model& m = *loaded_;
    const float side = std::min(screen.size().x, screen.size().y);
    if (side < 1) return;
    const int texels = std::clamp(resolution, 16, 1024);
    // Asked for only once there is something to draw, since each call takes the painter's next
    // view slot for the frame.
    const int target = painter.ViewTexture(texels, texels);
    if (!target) return;

    const double now = painter.world().clock().unscaledTime;
    // The pose starts from rest each frame, so nothing from the last frame's sample remains in it.
    // A clip of zero length is skipped, as fmod by zero gives NaN.
    for (size_t i = 0; i < pose_.size(); ++i) pose_[i] = m.nodes[i].rest;
    if (clip_ && clip_->duration > 0)
        ClipSampler::Sample(*clip_, static_cast<float>(std::fmod(now, static_cast<double>(clip_->duration))),
                            true, pose_);
    ModelView view;
    view.model = &m;
    view.file = model;
    view.pose = pose_;
    // Wrapped in double before narrowing, so a long running time does not cost the angle its
    // precision. At 100 s and 40 degrees per second, 4000 wraps to 40, and a start of -25 gives
    // 15.
    view.turn = startAngle + static_cast<float>(std::fmod(now * turnSpeed, 360.0));
    view.background = background;
    painter.renderer().DrawModel(view, target);
    painter.Quad(Rect::Square(screen.center(), side), Color{1, 1, 1, 1}, target);
}

}  // namespace ib
