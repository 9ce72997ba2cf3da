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

constexpr float kFov = 30;  // narrow, so the model shows with little perspective

// The rest pose's world matrix of every node, parents before children.
void RestWorlds(const Model& m, std::vector<Mat4>& out) {
    out.assign(m.nodes.size(), Mat4(1));
    std::vector<int> open(m.roots.begin(), m.roots.end());
    for (int r : m.roots) out[static_cast<size_t>(r)] = m.nodes[static_cast<size_t>(r)].rest.Matrix();
    while (!open.empty()) {
        const int n = open.back();
        open.pop_back();
        for (int c : m.nodes[static_cast<size_t>(n)].children) {
            out[static_cast<size_t>(c)] =
                out[static_cast<size_t>(n)] * m.nodes[static_cast<size_t>(c)].rest.Matrix();
            open.push_back(c);
        }
    }
}

}  // namespace

bool ModelPreview::Load() const {
    if (model != loadedName_) {
        loadedName_ = model;
        loaded_.reset();
        clipName_ = "\n";  // look the clip up again
        if (model.empty()) return false;
        std::string error;
        loaded_ = ModelLoader::Shared(model, error);
        if (!loaded_) {
            Log::Error(entity().Path() + ": ModelPreview: model " + error);
            return false;
        }
        // Framing: the sphere around the rest pose, taken about the upright axis it turns on.
        std::vector<Mat4> world;
        RestWorlds(*loaded_, world);
        Vec3 lo(1e9f), hi(-1e9f);
        for (size_t n = 0; n < loaded_->nodes.size(); ++n) {
            const int mesh = loaded_->nodes[n].mesh;
            if (mesh < 0) continue;
            for (int p : loaded_->meshes[static_cast<size_t>(mesh)].parts)
                for (const Mesh::Vertex& v : loaded_->parts[static_cast<size_t>(p)].mesh.vertices) {
                    const Vec3 at = Vec3(world[n] * Vec4(v.position, 1));
                    lo = glm::min(lo, at);
                    hi = glm::max(hi, at);
                }
        }
        if (lo.x > hi.x) lo = hi = Vec3(0);
        centre_ = Vec3(0, (lo.y + hi.y) * 0.5f, 0);
        const float across = std::max({std::fabs(lo.x), std::fabs(hi.x), std::fabs(lo.z), std::fabs(hi.z)});
        radius_ = std::max(std::sqrt(across * across * 2 + (hi.y - lo.y) * (hi.y - lo.y) * 0.25f), 0.05f);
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
    const int target = painter.ViewTexture(texels, texels);
    if (!target) return;

    const double now = painter.world().clock().unscaledTime;
    for (size_t i = 0; i < pose_.size(); ++i) pose_[i] = m.nodes[i].rest;
    if (clip_ && clip_->duration > 0)
        ClipSampler::Sample(*clip_, static_cast<float>(std::fmod(now, static_cast<double>(clip_->duration))),
                            true, pose_);
    const float angle = startAngle + static_cast<float>(std::fmod(now * turnSpeed, 360.0));

    ModelView view;
    view.model = &m;
    view.pose = pose_;
    view.placement = glm::mat4_cast(Math::AngleAxis(angle, Axis::Up));
    // From the front (+z) and a little above, far enough back for the whole sphere to fit.
    const float distance = radius_ / std::sin(kFov * 0.5f * Math::Deg2Rad) * 1.05f;
    const Vec3 from = centre_ + glm::normalize(Vec3(0, 0.25f, 1)) * distance;
    view.eye = from;
    view.view = Math::LookAtView(from, centre_, Axis::Up);
    view.projection = Math::Perspective(kFov, 1.0f, distance * 0.05f, distance * 3);
    view.background = background;
    painter.renderer().DrawModel(view, target);
    painter.Quad(Rect::Square(screen.center(), side), Color{1, 1, 1, 1}, target);
}

}  // namespace ib
