#pragma once
// Plays an animator asset (see AnimatorController.h) on an entity: parameters set by game code drive
// the transitions between states, one current state per layer. Advances in game time in OnFrame, so
// it stands still at time scale 0. States with a travel speed move the entity along its forward axis,
// those with a side travel along its right axis (the movement code never moves a body that walks):
// with a Rigidbody on the entity the travel sets the body's horizontal velocity (a kinematic body is
// moved with MovePosition), so walking collides; without one the transform moves. travelDelta()
// holds the frame's displacement; set moveTransform to false to route it yourself. A blend state
// travels by its motions' travel, weighted as the parameters place them.
//
// The asset is found through Assets (assets/animators/<controller>) the first time the animator is
// used; a missing or malformed file logs one error and the animator stays idle.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Math.h"

namespace ib {

class AnimatorController;
struct AnimatorState;

/// One clip a layer plays now, at its phase, with its share of the layer.
struct AnimatorClipShare {
    std::string_view clip;  // may be empty (a motion without a clip)
    float phase = 0;        // [0, 1]
    float weight = 0;       // [0, 1]; the shares of one state sum to 1
};

/// What the renderer needs to draw one layer: the clip and procedural pose of the current state and,
/// during a crossfade, those being faded to. Views stay valid while the animator keeps its controller;
/// the clip lists until the next Pose() of the same layer.
struct AnimatorPose {
    std::string_view pose;      // current state's pose name
    std::string_view clip;      // current state's clip name, or empty
    float phase = 0;            // [0, 1]: looping states wrap, others hold at 1
    std::string_view nextPose;  // empty unless crossfading
    std::string_view nextClip;
    float nextPhase = 0;
    float blend = 0;      // weight of nextPose [0, 1]
    bool fading = false;  // a crossfade is under way (towards nextPose / nextClips)
    /// Every clip of the current state with its share (a blend state: one per motion; else its
    /// clip alone, or nothing), and of the state being faded to. For a blend state, pose, clip and
    /// phase above are its heaviest motion's.
    std::span<const AnimatorClipShare> clips, nextClips;
    float layerWeight = 1;  // the layer's weight over the ones before it [0, 1]
    bool additive = false;  // the layer adds its clips' change from rest
};

class Animator : public Behaviour {
public:
    /// Asset name in assets/animators ("gorilla.json"; ".json" may be left out).
    std::string controller;
    /// Playback rate multiplier [>= 0].
    float speed = 1;
    /// Whether travel moves the transform; false leaves it to whoever reads travelDelta().
    bool moveTransform = true;

    /// Advances by this frame's game delta.
    void OnFrame() override;

    /// Advances every layer by `dt` [game seconds]; OnFrame calls it with this frame's game delta.
    /// dt <= 0 changes nothing.
    void Advance(float dt);

    /// Uses a controller built or parsed in code instead of the `controller` asset; resets the state.
    void SetController(std::shared_ptr<const AnimatorController> asset);
    /// The controller in use (loaded on first use), or null when none could be loaded.
    const AnimatorController* controllerAsset() const;

    /// Parameters by name. Unknown names throw std::out_of_range; without a controller they are ignored.
    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    void SetInt(std::string_view name, int value);
    /// Sets a trigger; it stays set until a transition that tests it fires.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    /// Whether the controller declares a parameter `name` (false without a controller).
    bool HasParameter(std::string_view name) const;
    /// Whether some layer of the controller has a state `name` (false without a controller).
    bool HasState(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    int GetInt(std::string_view name) const;

    /// Jumps to `state` at normalised time 0, ending any crossfade. `layer` -1: the first layer that has
    /// the state. Throws std::out_of_range for an unknown state or layer.
    void Play(std::string_view state, int layer = -1);
    /// Fades to `state` over `duration` [seconds]; 0 is Play. The target starts at time 0.
    void CrossFade(std::string_view state, float duration, int layer = -1);
    /// Scene operations: Play(state) on its layer, SetTrigger(name).
    void PlayState(const std::string& state) { Play(state); }
    void Trigger(const std::string& name) { SetTrigger(name); }

    /// Number of layers of the controller (0 without one).
    int layerCount() const;
    /// The current state's name; during a crossfade the state being faded from. Empty without a controller.
    const std::string& CurrentStateName(int layer = 0) const;
    /// The state being faded to, or empty.
    const std::string& NextStateName(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    /// Whether the current state of `layer` is named `state`.
    bool IsName(std::string_view state, int layer = 0) const { return CurrentStateName(layer) == state; }
    /// Seconds played in the current state divided by its length; not clamped (above 1 once a
    /// non-looping state has played through; a looping one counts its loops). Play resets it to 0.
    float NormalizedTime(int layer = 0) const;
    /// The poses to draw for `layer`.
    AnimatorPose Pose(int layer = 0) const;
    /// World displacement from travel in the last advance [metres]; zero when nothing travelled.
    const Vec3& travelDelta() const { return travelDelta_; }

private:
    struct LayerRun {
        int state = 0;
        float time = 0;  // seconds in the current state
        int next = -1;   // crossfade target, or -1
        float nextTime = 0;
        float fadeDuration = 0;
        float fadeElapsed = 0;
    };
    void Ensure() const;
    void Reset() const;
    int Parameter(std::string_view name) const;
    const LayerRun& Run(int layer) const;
    int ResolveLayer(std::string_view state, int layer, int& stateIndex) const;
    void Start(LayerRun& run, int to, float duration);
    void Evaluate(size_t layer);
    void ApplyTravel(float dt);
    // The state's travel (forward, side) [metres per second]; a blend weighs its motions'.
    Vec2 TravelOf(const AnimatorState& state) const;
    // The state's clips at `time` into `out`; the index of the heaviest one (or -1 when none).
    int SharesOf(const AnimatorState& state, float time, std::vector<AnimatorClipShare>& out) const;
    bool drivingBody_ = false;  // the last frame set the body's travel velocity

    // Loaded lazily from const getters too, hence mutable.
    mutable std::shared_ptr<const AnimatorController> asset_;
    mutable std::string loadedName_;
    mutable bool loadTried_ = false;
    mutable std::vector<float> values_;
    mutable std::vector<LayerRun> layers_;
    // Per layer, the clip shares of Pose() (sized at load, so posing does not allocate).
    mutable std::vector<std::vector<AnimatorClipShare>> shares_, nextShares_;
    mutable std::vector<float> weights_;
    Vec3 travelDelta_{0, 0, 0};
};

}  // namespace ib
