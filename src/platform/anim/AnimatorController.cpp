/*
 * Turns an animator's JSON text into a read-only AnimatorController, checking values as they are
 * read and throwing AnimatorFileError at the first one that does not fit. Find turns an asset name
 * into a path and looks in a shared cache, Load reads the file on a miss, and Parse builds the
 * controller. Parsing follows the order of dependence: parameters, then a layer's states, then its
 * default state and transitions, because names are resolved at once to indices into what is
 * already stored. The cache is the one shared state that changes, and a mutex guards it.
 */
#include "platform/anim/AnimatorController.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Assets.h"
#include "platform/scene/JsonTextImpl.h"

namespace ib {
namespace {

using Json = nlohmann::json;

// Walks a document, keeping the JSON path of the value being read for messages.
class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    // Builds messages such as "gorilla.json: /layers/0/states: expected at least one state"; an
    // empty path is the document itself and prints as "/". Since it never returns, callers may use
    // the checked value right after the call, and ParseType can end on it without a return.
    [[noreturn]] void Fail(const std::string& path, const std::string& expected) const {
        throw AnimatorFileError(file_ + ": " + (path.empty() ? "/" : path) + ": expected " + expected);
    }
    // The result refers into the document, so it is valid only while the parsed JSON lives and is
    // not changed.
    const Json& Member(const Json& obj, const std::string& path, const char* key) const {
        auto it = obj.find(key);
        if (it == obj.end()) Fail(path + "/" + key, "a value (missing)");
        return *it;
    }
    // Missing, of another type and empty are all errors, so a caller with an optional text must
    // test contains first, as the "clip" and "pose" reads do.
    std::string Text(const Json& obj, const std::string& path, const char* key) const {
        const Json& v = Member(obj, path, key);
        if (!v.is_string() || v.get_ref<const std::string&>().empty())
            Fail(path + "/" + key, "a non-empty text");
        return v.get<std::string>();
    }
    // Only a missing key gives the fallback; a present value of the wrong type is an error.
    float Number(const Json& obj, const std::string& path, const char* key, float fallback) const {
        auto it = obj.find(key);
        if (it == obj.end()) return fallback;
        if (!it->is_number()) Fail(path + "/" + key, "a number");
        double v = it->get<double>();
        // Checked before the cast, since converting a double beyond float's range is undefined:
        // 1e39 is a valid double but above float's maximum of about 3.4e38. The negated form also
        // refuses NaN.
        if (!(std::abs(v) <= std::numeric_limits<float>::max()))
            Fail(path + "/" + key, "a number that fits a float");
        return static_cast<float>(v);
    }
    bool Flag(const Json& obj, const std::string& path, const char* key, bool fallback) const {
        auto it = obj.find(key);
        if (it == obj.end()) return fallback;
        if (!it->is_boolean()) Fail(path + "/" + key, "true or false");
        return it->get<bool>();
    }
    const Json& Array(const Json& obj, const std::string& path, const char* key, bool required) const {
        // Static because a reference to it is returned; an optional array that is missing then
        // reads like an empty one and the callers' loops simply run zero times.
        static const Json empty = Json::array();
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) Fail(path + "/" + key, "an array (missing)");
            return empty;
        }
        if (!it->is_array()) Fail(path + "/" + key, "an array");
        return *it;
    }
    // Must come before the member reads of a value: find on a JSON array or number just reports
    // the key as missing, which would give a misleading message.
    void Object(const Json& v, const std::string& path) const {
        if (!v.is_object()) Fail(path, "an object");
    }

private:
    // As handed to Parse: the whole path when the text came through Load.
    std::string file_;
};

AnimatorParameterType ParseType(const Reader& r, const std::string& path, const std::string& t) {
    if (t == "bool") return AnimatorParameterType::Bool;
    if (t == "float") return AnimatorParameterType::Float;
    if (t == "int") return AnimatorParameterType::Int;
    if (t == "trigger") return AnimatorParameterType::Trigger;
    r.Fail(path, "\"bool\", \"float\", \"int\" or \"trigger\"");
}

// An int parameter's default: a whole number an int holds (anything else would be undefined to convert).
int IntDefault(const Reader& r, const Json& d, const std::string& path) {
    // Tested before the conversion, because get<double> on a text would throw the JSON library's
    // own exception instead of AnimatorFileError.
    if (!d.is_number()) r.Fail(path, "a number");
    double v = d.get<double>();
    // 3 and 3.0 pass, 2.5 fails the floor test and 3000000000 the range test. The range comes
    // first in the condition, and NaN fails it too.
    if (!(v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) || v != std::floor(v))
        r.Fail(path, "a whole number an int holds");
    return static_cast<int>(v);
}

void ParseParameters(const Reader& r, const Json& doc, AnimatorController& c) {
    const Json& params = r.Array(doc, "", "parameters", false);
    for (size_t i = 0; i < params.size(); ++i) {
        std::string path = "/parameters/" + std::to_string(i);
        r.Object(params[i], path);
        AnimatorParameter p;
        p.name = r.Text(params[i], path, "name");
        // FindParameter returns the first match, so a second parameter of the same name could
        // never be reached by name.
        if (c.FindParameter(p.name) >= 0) r.Fail(path + "/name", "a name not used before");
        p.type = ParseType(r, path + "/type", r.Text(params[i], path, "type"));
        auto d = params[i].find("default");
        if (d != params[i].end()) {
            // Bools and triggers share one rule: their default must be true or false, kept as 1 or
            // 0 in the same float field that holds the number defaults. A default of 1 for a bool
            // is therefore refused, as is true for a float.
            bool boolish = p.type == AnimatorParameterType::Bool || p.type == AnimatorParameterType::Trigger;
            if (boolish && d->is_boolean())
                p.defaultValue = d->get<bool>() ? 1.f : 0.f;
            else if (p.type == AnimatorParameterType::Int)
                p.defaultValue = static_cast<float>(IntDefault(r, *d, path + "/default"));
            else if (!boolish && d->is_number())
                p.defaultValue = r.Number(params[i], path, "default", 0);
            else
                r.Fail(path + "/default", boolish ? "true or false" : "a number");
        }
        // The position in this list is the parameter's index, which conditions and blends store,
        // so entries must keep the file's order.
        c.parameters.push_back(std::move(p));
    }
}

// Needs the controller's parameters to be complete: the name is replaced by its index here, and
// the parameter's type decides which operators are allowed.
AnimatorCondition ParseCondition(const Reader& r, const Json& j, const std::string& path,
                                 const AnimatorController& c) {
    r.Object(j, path);
    AnimatorCondition cond;
    std::string name = r.Text(j, path, "parameter");
    cond.parameter = c.FindParameter(name);
    if (cond.parameter < 0)
        r.Fail(path + "/parameter", "the name of a declared parameter (not \"" + name + "\")");
    AnimatorParameterType type = c.parameters[static_cast<size_t>(cond.parameter)].type;
    bool boolish = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    // A bool or trigger may leave the operator out, which then means "true".
    std::string op = j.contains("op") ? r.Text(j, path, "op") : std::string(boolish ? "true" : "");
    static const std::map<std::string, AnimatorConditionOp> ops = {
        {"true", AnimatorConditionOp::True},       {"false", AnimatorConditionOp::False},
        {"greater", AnimatorConditionOp::Greater}, {"less", AnimatorConditionOp::Less},
        {"equals", AnimatorConditionOp::Equals},   {"notEquals", AnimatorConditionOp::NotEquals}};
    auto it = ops.find(op);
    // The end test must stay first, as an unknown operator has no entry to look into.
    bool opBoolish = it != ops.end() &&
                     (it->second == AnimatorConditionOp::True || it->second == AnimatorConditionOp::False);
    // The operator has to be of the parameter's kind: "greater" on a bool fails, and so does
    // "true" on a float.
    if (it == ops.end() || opBoolish != boolish)
        r.Fail(path + "/op",
               boolish ? "\"true\" or \"false\" for a bool or trigger parameter"
                       : "\"greater\", \"less\", \"equals\" or \"notEquals\" for a number parameter");
    cond.op = it->second;
    if (!boolish) {
        // Asked for explicitly, because Number's fallback would quietly turn a forgotten value
        // into a comparison with 0.
        if (!j.contains("value")) r.Fail(path + "/value", "a number (missing)");
        cond.value = r.Number(j, path, "value", 0);
    } else if (type == AnimatorParameterType::Trigger && cond.op == AnimatorConditionOp::False) {
        // A trigger stays set until a transition that tests it fires, so only its being set can be
        // a condition.
        r.Fail(path + "/op", "\"true\" for a trigger parameter");
    }
    return cond;
}

// Resolves a blend axis to its parameter's index. An int parameter is refused as well, and the
// test for a negative index comes first because the index is then used to read the list.
int FloatParameter(const Reader& r, const Json& j, const std::string& path, const char* key,
                   const AnimatorController& c) {
    std::string name = r.Text(j, path, key);
    int p = c.FindParameter(name);
    if (p < 0 || c.parameters[static_cast<size_t>(p)].type != AnimatorParameterType::Float)
        r.Fail(path + "/" + key, "the name of a declared float parameter (not \"" + name + "\")");
    return p;
}

AnimatorBlend ParseBlend(const Reader& r, const Json& j, const std::string& path,
                         const AnimatorController& c) {
    r.Object(j, path);
    AnimatorBlend b;
    b.x = FloatParameter(r, j, path, "x", c);
    b.y = FloatParameter(r, j, path, "y", c);
    const Json& motions = r.Array(j, path, "motions", true);
    // The blend's weights must sum to 1, which takes at least one motion to carry them.
    if (motions.empty()) r.Fail(path + "/motions", "at least one motion");
    for (size_t i = 0; i < motions.size(); ++i) {
        std::string mp = path + "/motions/" + std::to_string(i);
        r.Object(motions[i], mp);
        AnimatorMotion m;
        // Clip and pose are both optional here; a motion with neither is accepted and still
        // contributes its travel.
        if (motions[i].contains("clip")) m.clip = r.Text(motions[i], mp, "clip");
        if (motions[i].contains("pose")) m.pose = r.Text(motions[i], mp, "pose");
        const Json& at = r.Array(motions[i], mp, "at", true);
        // The type is tested before the value is read, so a text in "at" gives an error with its
        // path rather than the library's exception.
        auto fits = [](const Json& v) {
            return v.is_number() && std::abs(v.get<double>()) <= std::numeric_limits<float>::max();
        };
        // The size is tested first because indexing a const JSON array past its end is undefined.
        if (at.size() != 2 || !fits(at[0]) || !fits(at[1]))
            r.Fail(mp + "/at", "two numbers [x, y] that fit floats");
        m.x = static_cast<float>(at[0].get<double>());
        m.y = static_cast<float>(at[1].get<double>());
        m.length = r.Number(motions[i], mp, "length", 0);
        // 0 is allowed, unlike for a state: it stands for the state's own length.
        if (m.length < 0) r.Fail(mp + "/length", "a length in seconds >= 0");
        m.travelSpeed = r.Number(motions[i], mp, "travelSpeed", 0);
        m.travelSide = r.Number(motions[i], mp, "travelSide", 0);
        b.motions.push_back(std::move(m));
    }
    return b;
}

// Reads the states before everything that names them, so the default and the transitions may refer
// to any state of the layer, whatever its place in the list. The layer joins the controller only
// once it is complete.
void ParseLayer(const Reader& r, const Json& j, const std::string& path, AnimatorController& c) {
    r.Object(j, path);
    AnimatorLayer layer;
    // Counted before this layer is added, so an unnamed first layer becomes "Layer 0".
    layer.name = j.contains("name") ? r.Text(j, path, "name") : "Layer " + std::to_string(c.layers.size());
    const Json& states = r.Array(j, path, "states", true);
    if (states.empty()) r.Fail(path + "/states", "at least one state");
    for (size_t i = 0; i < states.size(); ++i) {
        std::string sp = path + "/states/" + std::to_string(i);
        r.Object(states[i], sp);
        AnimatorState s;
        s.name = r.Text(states[i], sp, "name");
        // "any" is what a transition's "from" uses for every state; a state of that name could not
        // be told apart from it.
        if (s.name == "any") r.Fail(sp + "/name", "a state name other than \"any\" (it names every state)");
        if (layer.FindState(s.name) >= 0) r.Fail(sp + "/name", "a state name not used before in the layer");
        s.length = r.Number(states[i], sp, "length", 1);
        // Must be above 0, since the normalised time is the seconds played divided by this length.
        if (!(s.length > 0)) r.Fail(sp + "/length", "a length in seconds > 0");
        s.loop = r.Flag(states[i], sp, "loop", false);
        s.travelSpeed = r.Number(states[i], sp, "travelSpeed", 0);
        s.travelSide = r.Number(states[i], sp, "travelSide", 0);
        if (states[i].contains("pose")) s.pose = r.Text(states[i], sp, "pose");
        if (states[i].contains("clip")) s.clip = r.Text(states[i], sp, "clip");
        if (states[i].contains("blend")) {
            // Only the clip excludes a blend; a pose may stand beside one.
            if (states[i].contains("clip")) r.Fail(sp + "/blend", "either a clip or a blend, not both");
            s.blend = ParseBlend(r, states[i]["blend"], sp + "/blend", c);
        }
        layer.states.push_back(std::move(s));
    }
    layer.weight = r.Number(j, path, "weight", 1);
    if (!(layer.weight >= 0 && layer.weight <= 1)) r.Fail(path + "/weight", "a weight in [0, 1]");
    if (j.contains("blending")) {
        std::string mode = r.Text(j, path, "blending");
        if (mode != "override" && mode != "additive")
            r.Fail(path + "/blending", "\"override\" or \"additive\"");
        layer.additive = mode == "additive";
    }
    // Names are only checked for being non-empty texts; no model is known here to look the nodes
    // up in.
    const Json& mask = r.Array(j, path, "mask", false);
    for (size_t i = 0; i < mask.size(); ++i) {
        if (!mask[i].is_string() || mask[i].get_ref<const std::string&>().empty())
            r.Fail(path + "/mask/" + std::to_string(i), "a node name");
        layer.mask.push_back(mask[i].get<std::string>());
    }
    if (j.contains("default")) {
        std::string d = r.Text(j, path, "default");
        layer.defaultState = layer.FindState(d);
        if (layer.defaultState < 0)
            r.Fail(path + "/default", "the name of a state of the layer (not \"" + d + "\")");
    }
    const Json& transitions = r.Array(j, path, "transitions", false);
    for (size_t i = 0; i < transitions.size(); ++i) {
        std::string tp = path + "/transitions/" + std::to_string(i);
        const Json& tj = transitions[i];
        r.Object(tj, tp);
        AnimatorTransition t;
        std::string from = r.Text(tj, tp, "from");
        // For "any", from keeps its initial value, and the exit time check below takes a negative
        // index as "from any state".
        if (from != "any") {
            t.from = layer.FindState(from);
            if (t.from < 0)
                r.Fail(tp + "/from", "\"any\" or the name of a state of the layer (not \"" + from + "\")");
        }
        std::string to = r.Text(tj, tp, "to");
        t.to = layer.FindState(to);
        if (t.to < 0) r.Fail(tp + "/to", "the name of a state of the layer (not \"" + to + "\")");
        t.duration = r.Number(tj, tp, "duration", 0);
        if (t.duration < 0) r.Fail(tp + "/duration", "a duration in seconds >= 0");
        // -1 means no exit time. Because it is also the fallback, the next check asks contains to
        // tell a missing key from a negative number written in the file, which is an error.
        t.exitTime = r.Number(tj, tp, "exitTime", -1);
        if (tj.contains("exitTime") && t.exitTime < 0) r.Fail(tp + "/exitTime", "a normalised time >= 0");
        if (t.from < 0 && tj.contains("exitTime"))
            r.Fail(tp + "/exitTime", "no exit time on a transition from any state");
        const Json& conds = r.Array(tj, tp, "conditions", false);
        for (size_t k = 0; k < conds.size(); ++k)
            t.conditions.push_back(ParseCondition(r, conds[k], tp + "/conditions/" + std::to_string(k), c));
        // With neither, nothing would say when the transition fires. An exit time of 0 counts as
        // given.
        if (t.conditions.empty() && t.exitTime < 0) r.Fail(tp, "conditions or an exit time");
        layer.transitions.push_back(std::move(t));
    }
    c.layers.push_back(std::move(layer));
}

// Controllers by full path, shared by the animators that use them. Reach it only with CacheMutex
// held; building the map inside the function makes it ready at first use.
std::map<std::string, std::shared_ptr<const AnimatorController>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
    return cache;
}

// An animator may first load its controller on one of the pose pass's threads.
std::mutex& CacheMutex() {
    static std::mutex m;
    return m;
}

}  // namespace

// Gives the first match or -1. It also works on a layer still being filled, which is how
// ParseLayer finds repeated names; indices stay valid as states are only appended.
int AnimatorLayer::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(const std::string& file,
                                                                    const std::string& text) {
    Reader r(file);
    Json doc;
    if (std::string error; !ParseJsonText(file, text, doc, error)) throw AnimatorFileError(error);
    r.Object(doc, "");
    // Filled through a non-const pointer and returned as const, so users share it without changing
    // it. If a check throws on the way, the half-built controller is freed with this pointer.
    auto c = std::make_shared<AnimatorController>();
    c->name = file;
    // Must run before the layers, whose conditions and blends look parameters up in the
    // controller.
    ParseParameters(r, doc, *c);
    const Json& layers = r.Array(doc, "", "layers", true);
    if (layers.empty()) r.Fail("/layers", "at least one layer");
    for (size_t i = 0; i < layers.size(); ++i) ParseLayer(r, layers[i], "/layers/" + std::to_string(i), *c);
    return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path) {
    // Binary, so the text reaches the parser without line-end conversion. Load does not use the
    // cache: each call reads the file again.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AnimatorFileError(path + ": /: expected a readable animator file (cannot open it)");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(path, text.str());
}

std::shared_ptr<const AnimatorController> AnimatorController::Find(const std::string& assetName) {
    std::string name = assetName;
    // "gorilla" becomes "gorilla.json", while a name that has an extension, such as "gorilla.v2",
    // is left as it is.
    if (std::filesystem::path(name).extension().empty()) name += ".json";
    // Checked on the final name and before a path is made from it.
    if (!Assets::IsSafeName(name))
        throw AnimatorFileError(name + ": /: expected a file name inside assets/animators");
    std::string path = Assets::PathOf("animators", name).string();
    // Held through the load, so two threads asking for the same file parse it once and the second
    // gets the first's controller. The mutex is not recursive, so nothing called from here may
    // call Find or ClearCache.
    std::lock_guard lock(CacheMutex());
    auto& cache = Cache();
    auto it = cache.find(path);
    if (it != cache.end()) return it->second;
    // If this throws, nothing is stored and the lock is released; the next request tries the file
    // again.
    auto c = Load(path);
    cache.emplace(path, c);
    return c;
}

// Drops only the cache's own references: an animator that holds a controller keeps it, and the
// next Find reads the file anew.
void AnimatorController::ClearCache() {
    std::lock_guard lock(CacheMutex());
    Cache().clear();
}

}  // namespace ib
