/*
 * Runs a small state machine per layer, all of them driven by one shared list of parameter values.
 * Methods that need the asset first go through Ensure, which loads it and has Reset rebuild the
 * runtime arrays in the asset's order, so its indexes fit them. Each frame Advance moves the
 * clocks and fades, sums travel, lets Evaluate start a transition and hands the travel to
 * ApplyTravel. Pose turns the same layer state into clips and weights without advancing it.
 * TravelOf and SharesOf share weights_ as scratch space, so its contents last only until the next
 * blend is weighed.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"

namespace ib {
namespace {
// Scene calls to Play and SetTrigger go to the one-argument std::string wrappers, since the
// string_view methods have other signatures.
const bool reflected = [] {
    Reflect<Animator>()
        .Asset("controller", &Animator::controller, "animators")
        .Field("speed", &Animator::speed)
        .Field("moveTransform", &Animator::moveTransform)
        .Call("Play", &Animator::PlayState)
        .Call("SetTrigger", &Animator::Trigger);
    return true;
}();

// The state name getters return references, so their empty result needs an object that outlives
// the call.
const std::string kEmpty;

// Every parameter type is stored as a float, with bools and set triggers as 1, so True and False
// test against zero. Equals and NotEquals compare exactly, which suits whole numbers better than
// computed fractions.
bool Holds(const AnimatorCondition& c, float v) {
    switch (c.op) {
        case AnimatorConditionOp::True:
            return v != 0;
        case AnimatorConditionOp::False:
            return v == 0;
        case AnimatorConditionOp::Greater:
            return v > c.value;
        case AnimatorConditionOp::Less:
            return v < c.value;
        case AnimatorConditionOp::Equals:
            return v == c.value;
        case AnimatorConditionOp::NotEquals:
            return v != c.value;
    }
    return false;
}

// With a length of 2 s, a time of 2.5 s gives 1.25: a looping state wraps to phase 0.25, another
// holds at 1.
float Phase(bool loop, float length, float time) {
    float n = time / length;
    if (loop) return n - std::floor(n);
    return Math::Clamp01(n);
}
float Phase(const AnimatorState& s, float time) {
    return Phase(s.loop, s.length, time);
}
}  // namespace

void Animator::OnFrame() {
    Advance(world().clock().delta);
}

void Animator::Ensure() const {
    // A failed load counts as tried too, so a bad file is logged once and not on every call; only
    // a changed controller name leads to another attempt.
    if (loadTried_ && loadedName_ == controller) return;
    loadTried_ = true;
    loadedName_ = controller;
    asset_.reset();
    if (!controller.empty()) {
        try {
            asset_ = AnimatorController::Find(controller);
        } catch (const std::exception& e) {
            Log::Error("Animator on " + entity().Path() + ": " + e.what());
        }
    }
    // Runs after a failed load as well, so no values or layers of the previous controller remain.
    Reset();
}

void Animator::Reset() const {
    values_.clear();
    layers_.clear();
    shares_.clear();
    nextShares_.clear();
    weights_.clear();
    if (!asset_) return;
    // Conditions and blends address parameters by index, so values_ must keep the order of the
    // asset's parameters.
    for (const auto& p : asset_->parameters) values_.push_back(p.defaultValue);
    size_t most = 1;
    for (const auto& l : asset_->layers) {
        LayerRun run;
        run.state = l.defaultState;
        layers_.push_back(run);
        // A state without a blend still needs room for its single clip, hence the minimum of 1.
        size_t layerMost = 1;
        for (const AnimatorState& s : l.states) layerMost = std::max(layerMost, s.blend.motions.size());
        shares_.emplace_back().reserve(layerMost);
        nextShares_.emplace_back().reserve(layerMost);
        most = std::max(most, layerMost);
    }
    // One buffer serves all layers, so it takes the size of the largest blend in any of them.
    weights_.resize(most);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> asset) {
    asset_ = std::move(asset);
    loadTried_ = true;
    // Recording the current name keeps Ensure from replacing this asset; assigning a different
    // name to controller later still loads that one.
    loadedName_ = controller;
    Reset();
}

const AnimatorController* Animator::controllerAsset() const {
    Ensure();
    return asset_.get();
}

int Animator::Parameter(std::string_view name) const {
    Ensure();
    if (!asset_) return -1;
    int i = asset_->FindParameter(name);
    if (i < 0)
        throw std::out_of_range("animator " + asset_->name + " has no parameter \"" + std::string(name) +
                                "\"");
    return i;
}

void Animator::SetBool(std::string_view name, bool value) {
    // An index of -1 means there is no controller, and the call is ignored; an unknown name has
    // already thrown in Parameter.
    if (int i = Parameter(name); i >= 0) values_[static_cast<size_t>(i)] = value ? 1.f : 0.f;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Parameter(name); i >= 0) values_[static_cast<size_t>(i)] = value;
}
void Animator::SetInt(std::string_view name, int value) {
    if (int i = Parameter(name); i >= 0) values_[static_cast<size_t>(i)] = static_cast<float>(value);
}
void Animator::SetTrigger(std::string_view name) {
    SetBool(name, true);
}
void Animator::ResetTrigger(std::string_view name) {
    SetBool(name, false);
}
bool Animator::HasParameter(std::string_view name) const {
    Ensure();
    return asset_ && asset_->FindParameter(name) >= 0;
}
bool Animator::HasState(std::string_view name) const {
    Ensure();
    if (!asset_) return false;
    for (const AnimatorLayer& l : asset_->layers)
        if (l.FindState(name) >= 0) return true;
    return false;
}
bool Animator::GetBool(std::string_view name) const {
    int i = Parameter(name);
    return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}
float Animator::GetFloat(std::string_view name) const {
    int i = Parameter(name);
    return i >= 0 ? values_[static_cast<size_t>(i)] : 0.f;
}
int Animator::GetInt(std::string_view name) const {
    int i = Parameter(name);
    return i >= 0 ? static_cast<int>(std::lround(values_[static_cast<size_t>(i)])) : 0;
}

int Animator::ResolveLayer(std::string_view state, int layer, int& stateIndex) const {
    Ensure();
    if (!asset_) return -1;
    if (layer >= 0) {
        // A layer number past the end throws from at(), while a state missing from a valid layer
        // falls through to the throw below.
        stateIndex = asset_->layers.at(static_cast<size_t>(layer)).FindState(state);
        if (stateIndex >= 0) return layer;
    } else {
        for (size_t l = 0; l < asset_->layers.size(); ++l) {
            stateIndex = asset_->layers[l].FindState(state);
            if (stateIndex >= 0) return static_cast<int>(l);
        }
    }
    throw std::out_of_range("animator " + asset_->name + " has no state \"" + std::string(state) + "\"" +
                            (layer >= 0 ? " in layer " + std::to_string(layer) : std::string()));
}

// A duration of zero or less cuts straight to the target and drops any fade. Otherwise the target
// runs beside the current state until Advance completes the fade. A target in next therefore
// always has a fadeDuration above 0, which the divisions by it rely on.
void Animator::Start(LayerRun& run, int to, float duration) {
    if (duration <= 0) {
        run.state = to;
        run.time = 0;
        run.next = -1;
        return;
    }
    if (run.next >= 0) {  // a fade interrupted by another: jump to its target, then fade on from there
        run.state = run.next;
        run.time = run.nextTime;
    }
    run.next = to;
    run.nextTime = 0;
    run.fadeDuration = duration;
    run.fadeElapsed = 0;
}

void Animator::Play(std::string_view state, int layer) {
    int s = -1;
    int l = ResolveLayer(state, layer, s);
    if (l >= 0) Start(layers_[static_cast<size_t>(l)], s, 0);
}

void Animator::CrossFade(std::string_view state, float duration, int layer) {
    int s = -1;
    int l = ResolveLayer(state, layer, s);
    if (l >= 0) Start(layers_[static_cast<size_t>(l)], s, duration);
}

void Animator::Advance(float dt) {
    // Cleared before the early returns, so a paused frame reports no displacement instead of the
    // last one.
    travelDelta_ = Vec3(0, 0, 0);
    Ensure();
    // Written as !(dt > 0) so that a NaN step is refused too.
    if (!asset_ || !(dt > 0)) return;
    const float frameDt = dt;  // the body's travel velocity is per second of the frame, not of the animation
    dt *= speed > 0 ? speed : 0;
    if (dt <= 0) return;
    float travel = 0;
    float side = 0;
    for (size_t l = 0; l < layers_.size(); ++l) {
        LayerRun& run = layers_[l];
        const AnimatorLayer& layer = asset_->layers[l];
        const AnimatorState& current = layer.states[static_cast<size_t>(run.state)];
        // Travel is taken before Evaluate runs, so a transition fired in this frame affects
        // movement from the next frame on.
        Vec2 now = TravelOf(current);
        float speedNow = now.x;
        float sideNow = now.y;
        run.time += dt;
        if (run.next >= 0) {
            // Uses the fade progress from before this step: 0.1 s into a 0.2 s fade from 2 to 4
            // m/s, w is 0.5 and the speed is 3.
            float w = Math::Clamp01(run.fadeElapsed / run.fadeDuration);
            const Vec2 next = TravelOf(layer.states[static_cast<size_t>(run.next)]);
            speedNow += (next.x - speedNow) * w;
            sideNow += (next.y - sideNow) * w;
            run.nextTime += dt;
            run.fadeElapsed += dt;
            // The target keeps the time it has already played, so its motion does not jump back to
            // the start. Finishing the fade before Evaluate lets transitions out of the new state
            // fire in this same frame.
            if (run.fadeElapsed >= run.fadeDuration) {
                run.state = run.next;
                run.time = run.nextTime;
                run.next = -1;
            }
        }
        // Travel adds up over the layers regardless of layer weight, so two layers with travelling
        // states move the entity by both.
        travel += speedNow * dt;
        side += sideNow * dt;
        Evaluate(l);
    }
    if (travel != 0 || side != 0) travelDelta_ = transform().forward() * travel + transform().right() * side;
    if (moveTransform) ApplyTravel(frameDt);
}

Vec2 Animator::TravelOf(const AnimatorState& state) const {
    if (state.blend.empty()) return {state.travelSpeed, state.travelSide};
    const AnimatorBlend& b = state.blend;
    // The blend's x and y are parameter indexes whose current values place the weights.
    b.Weights(values_[static_cast<size_t>(b.x)], values_[static_cast<size_t>(b.y)], weights_);
    Vec2 travel(0, 0);
    for (size_t i = 0; i < b.motions.size() && i < weights_.size(); ++i)
        travel += weights_[i] * Vec2(b.motions[i].travelSpeed, b.motions[i].travelSide);
    return travel;
}

int Animator::SharesOf(const AnimatorState& state, float time, std::vector<AnimatorClipShare>& out) const {
    out.clear();
    if (state.blend.empty()) {
        if (state.clip.empty()) return -1;
        out.push_back({state.clip, Phase(state, time), 1});
        return 0;
    }
    const AnimatorBlend& b = state.blend;
    b.Weights(values_[static_cast<size_t>(b.x)], values_[static_cast<size_t>(b.y)], weights_);
    int heaviest = 0;
    // Reserved at load for the layer's largest blend, so this never allocates.
    for (size_t i = 0; i < b.motions.size() && i < weights_.size() && out.size() < out.capacity(); ++i) {
        const AnimatorMotion& m = b.motions[i];
        // Each motion uses its own length for the phase and the state's length if it has none:
        // looping at 1.5 s, a 1 s motion is at 0.5, while one falling back to a 2 s state is at
        // 0.75.
        out.push_back({m.clip, Phase(state.loop, m.length > 0 ? m.length : state.length, time), weights_[i]});
        // The strict comparison keeps the earlier motion on a tie, so equal weights give a steady
        // choice.
        if (weights_[i] > out[static_cast<size_t>(heaviest)].weight) heaviest = static_cast<int>(i);
    }
    return heaviest;
}

void Animator::ApplyTravel(float dt) {
    // Through the rigid body when there is one, so travel collides; else the transform directly.
    Rigidbody* body = entity().GetComponent<Rigidbody>().Get();
    if (body && body->isActiveAndEnabled()) {
        if (body->isKinematic) {
            if (travelDelta_ != Vec3(0)) body->MovePosition(transform().position() + travelDelta_);
        } else if (travelDelta_ != Vec3(0) || drivingBody_) {
            Vec3 v = body->velocity();
            // Divided by the unscaled frame time so that playback speed counts: at speed 2, a 3
            // m/s state covers 0.12 m in a 0.02 s frame, giving 6 m/s.
            Vec3 travelVelocity = travelDelta_ / dt;
            body->SetVelocity(Vec3(travelVelocity.x, v.y, travelVelocity.z));  // gravity keeps its share
        }
        drivingBody_ = travelDelta_ != Vec3(0);
        return;
    }
    drivingBody_ = false;
    if (travelDelta_ != Vec3(0)) transform().SetPosition(transform().position() + travelDelta_);
}

// Tries the layer's transitions in asset order and starts the first that passes, so their order is
// their priority.
void Animator::Evaluate(size_t l) {
    LayerRun& run = layers_[l];
    const AnimatorLayer& layer = asset_->layers[l];
    for (const AnimatorTransition& t : layer.transitions) {
        if (t.from >= 0) {
            // An "any state" transition may interrupt a fade, so it is compared with the fade's
            // target when there is one.
            if (run.next >= 0 || t.from != run.state) continue;  // state transitions wait for the fade
        } else if (t.to == (run.next >= 0 ? run.next : run.state)) {
            continue;  // "any state" never restarts the state it leads to
        }
        // A negative exit time means none. Played time is not wrapped here, so an exit time of 2
        // on a looping state waits for two full loops.
        if (t.exitTime >= 0 && run.time / layer.states[static_cast<size_t>(run.state)].length < t.exitTime)
            continue;
        bool holds = true;
        for (const AnimatorCondition& c : t.conditions)
            if (!Holds(c, values_[static_cast<size_t>(c.parameter)])) {
                holds = false;
                break;
            }
        if (!holds) continue;
        // Triggers are cleared only once every condition has held, so a partial match does not use
        // one up. Values are shared and layers run in order, so a trigger spent here is already
        // off for later layers in this frame.
        for (const AnimatorCondition& c : t.conditions)
            if (asset_->parameters[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
                values_[static_cast<size_t>(c.parameter)] = 0;
        Start(run, t.to, t.duration);
        return;  // one transition per layer and frame
    }
}

int Animator::layerCount() const {
    Ensure();
    return static_cast<int>(layers_.size());
}

const Animator::LayerRun& Animator::Run(int layer) const {
    Ensure();
    // A negative layer turns into a huge index in the cast, so at() throws for it as it does for
    // one past the end.
    return layers_.at(static_cast<size_t>(layer));
}

const std::string& Animator::CurrentStateName(int layer) const {
    Ensure();
    if (!asset_) return kEmpty;
    return asset_->layers.at(static_cast<size_t>(layer)).states[static_cast<size_t>(Run(layer).state)].name;
}

const std::string& Animator::NextStateName(int layer) const {
    Ensure();
    if (!asset_) return kEmpty;
    const LayerRun& run = Run(layer);
    if (run.next < 0) return kEmpty;
    return asset_->layers.at(static_cast<size_t>(layer)).states[static_cast<size_t>(run.next)].name;
}

bool Animator::IsInTransition(int layer) const {
    Ensure();
    return asset_ && Run(layer).next >= 0;
}

float Animator::NormalizedTime(int layer) const {
    Ensure();
    if (!asset_) return 0;
    const LayerRun& run = Run(layer);
    return run.time /
           asset_->layers.at(static_cast<size_t>(layer)).states[static_cast<size_t>(run.state)].length;
}

AnimatorPose Animator::Pose(int layer) const {
    AnimatorPose p;
    Ensure();
    if (!asset_) return p;
    const LayerRun& run = Run(layer);
    const AnimatorLayer& l = asset_->layers.at(static_cast<size_t>(layer));
    const AnimatorState& s = l.states[static_cast<size_t>(run.state)];
    // The returned spans point into these per-layer buffers, which is why poses of different
    // layers can be held together but a second call for one layer overwrites the first.
    auto& shares = shares_[static_cast<size_t>(layer)];
    auto& nextShares = nextShares_[static_cast<size_t>(layer)];
    p.layerWeight = l.weight;
    p.additive = l.additive;
    p.pose = s.pose;
    p.clip = s.clip;
    p.phase = Phase(s, run.time);
    // A plain state keeps the values set above; a blend replaces them with its heaviest motion's,
    // for readers that draw a single clip.
    if (int h = SharesOf(s, run.time, shares); h >= 0 && !s.blend.empty()) {
        const AnimatorMotion& m = s.blend.motions[static_cast<size_t>(h)];
        p.pose = m.pose;
        p.clip = m.clip;
        p.phase = shares[static_cast<size_t>(h)].phase;
    }
    p.clips = shares;
    // Emptied even when no fade runs, so nextClips does not show clips left from an earlier one.
    nextShares.clear();
    if (run.next >= 0) {
        const AnimatorState& n = l.states[static_cast<size_t>(run.next)];
        p.nextPose = n.pose;
        p.nextClip = n.clip;
        p.nextPhase = Phase(n, run.nextTime);
        p.blend = Math::Clamp01(run.fadeElapsed / run.fadeDuration);
        p.fading = true;
        if (int h = SharesOf(n, run.nextTime, nextShares); h >= 0 && !n.blend.empty()) {
            const AnimatorMotion& m = n.blend.motions[static_cast<size_t>(h)];
            p.nextPose = m.pose;
            p.nextClip = m.clip;
            p.nextPhase = nextShares[static_cast<size_t>(h)].phase;
        }
    }
    p.nextClips = nextShares;
    return p;
}

}  // namespace ib
