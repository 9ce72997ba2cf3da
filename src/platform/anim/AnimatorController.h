#pragma once
// An animator asset: parameters, layers of states and the transitions between them, read from
// assets/animators/<name>.json. Immutable once loaded and shared by every Animator that names it.
//
//   { "parameters": [ { "name": "Speed", "type": "float", "default": 0 },
//                     { "name": "Grounded", "type": "bool", "default": true },
//                     { "name": "Punch", "type": "trigger" } ],
//     "layers": [ { "name": "Base", "default": "Idle",
//       "states": [ { "name": "Idle", "length": 1, "loop": true, "pose": "idle" },
//                   { "name": "Run", "length": 0.8, "loop": true, "travelSpeed": 4, "pose": "run",
//                     "clip": "run" },
//                   { "name": "StepLeft", "length": 1, "loop": true, "travelSide": -2, "pose": "step" } ],
//       "transitions": [
//         { "from": "Idle", "to": "Run", "duration": 0.1,
//           "conditions": [ { "parameter": "Speed", "op": "greater", "value": 0.1 } ] },
//         { "from": "Punch", "to": "Idle", "exitTime": 1, "duration": 0.1 },
//         { "from": "any", "to": "Punch", "conditions": [ { "parameter": "Punch" } ] } ] } ] }
//
// A state's "clip" names the model's animation clip it plays (stretched over the state's length, so
// its normalised time is the clip's); "pose" is the procedural pose drawn where the model lacks it.
//
// A state may blend motions on two float parameters instead of playing one clip (see AnimatorBlend):
//   { "name": "AimMove", "length": 0.5, "loop": true,
//     "blend": { "x": "turn", "y": "forward", "motions": [
//       { "clip": "idle", "at": [0, 0], "length": 2 },
//       { "clip": "walk", "at": [0, 1], "travelSpeed": 3 },
//       { "clip": "strafe_r", "at": [1, 0], "travelSide": 3 } ] } }
// Its travel is the weighted sum of its motions'. A motion without a length keeps the state's, so
// motions of one length stay in step.
//
// Layers after the first are drawn on top of the ones before: "weight" [0, 1] (default 1) scales
// them, "blending" is "override" (default: the layer's clip replaces what is below) or "additive"
// (its clip's change from the rest pose is added), and "mask" lists the nodes it moves, each with
// everything under it (default: the whole body). A state without a clip leaves the layer empty, so a
// layer idles in such a state and fades in when a transition leads to a state with a clip.
//
// Condition ops: "true" / "false" (bool and trigger parameters; "true" is the default), "greater",
// "less", "equals", "notEquals" (float and int parameters, against "value"). A transition needs at
// least one condition or an exit time, so that it cannot fire every frame.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorBlend.h"

namespace ib {

/// A malformed or missing animator file; the message names the file, the JSON path and what was expected.
class AnimatorFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class AnimatorParameterType { Bool, Float, Int, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0;  // bools and triggers: 0 or 1
};

enum class AnimatorConditionOp { True, False, Greater, Less, Equals, NotEquals };

struct AnimatorCondition {
    int parameter = 0;  // index into AnimatorController::parameters
    AnimatorConditionOp op = AnimatorConditionOp::True;
    float value = 0;
};

struct AnimatorTransition {
    int from = -1;  // state index in the layer; -1: from any state
    int to = 0;
    float duration = 0;   // crossfade [seconds, >= 0]
    float exitTime = -1;  // normalised time of the source state to wait for; < 0: none
    std::vector<AnimatorCondition> conditions;
};

struct AnimatorState {
    std::string name;
    float length = 1;  // [seconds, > 0]
    bool loop = false;
    float travelSpeed = 0;  // locomotion: metres per second along the entity's forward axis (< 0: back)
    std::string pose;       // the procedural pose the renderer draws for this state
    float travelSide = 0;   // metres per second along the entity's right axis (< 0: to the left)
    std::string clip{};     // the model's animation clip played over the state's length, or empty
    AnimatorBlend blend{};  // motions blended by two parameters instead of `clip`, or empty
};

struct AnimatorLayer {
    std::string name;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  // in the file's order; any-state ones included
    float weight = 1;                             // how much of the layer shows over those before it [0, 1]
    bool additive = false;          // adds its clips' change from rest instead of replacing the pose
    std::vector<std::string> mask;  // node names it moves (with their descendants); empty: all
    /// The index of the state named `name`, or -1.
    int FindState(std::string_view name) const;
};

class AnimatorController {
public:
    std::string name;  // the file name it was read from, for messages
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;  // at least one

    /// The index of the parameter named `name`, or -1.
    int FindParameter(std::string_view parameterName) const;

    /// Parses the text of an animator file named `file` (for messages); throws AnimatorFileError.
    static std::shared_ptr<const AnimatorController> Parse(const std::string& file, const std::string& text);
    /// Reads and parses a file from disk; throws AnimatorFileError.
    static std::shared_ptr<const AnimatorController> Load(const std::string& path);
    /// The asset assets/animators/<name> (".json" added when `name` has no extension), read once
    /// and then shared; throws AnimatorFileError (failures are not cached).
    static std::shared_ptr<const AnimatorController> Find(const std::string& assetName);
    /// Forgets every cached asset (after the files changed, or in tests).
    static void ClearCache();
};

}  // namespace ib
