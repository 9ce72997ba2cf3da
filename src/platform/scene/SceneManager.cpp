/*
 * Reads the scene list and project settings, then replaces the world's entities with a parsed
 * scene, either at once, at the end of the frame or after parsing on a worker thread. The routes
 * meet in Activate, which is the one place that clears the world and adopts a new tree. At most
 * one deferred load is kept, in pending_ or async_, because an accepted request first passes
 * through Supersede. Workers only parse into their own SceneLoad; swapping scenes and marking
 * loads done happens on the thread that calls the manager.
 */
#include "platform/scene/SceneManager.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Assets.h"
#include "platform/core/Config.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace ib {

// The worker writes through a raw pointer to this object, so it must finish before the fields go
// away. Destroying a std::thread that is still joinable would also terminate the process.
SceneLoad::~SceneLoad() {
    if (worker_.joinable()) worker_.join();
}

float SceneLoad::progress() const {
    if (done_) return 1.0f;
    // Parsing fills the first 0.9, so a half-parsed file shows 0.45 and a fully parsed one waits
    // at 0.9 until EndFrame activates it.
    return 0.9f * parseProgress_.load();
}

// A caller may still hold the load, which would put off its own join, so the manager waits here
// for a worker in flight.
SceneManager::~SceneManager() {
    if (async_ && async_->worker_.joinable()) async_->worker_.join();
}

// A manager added here starts with an empty list, so LoadNow refuses every name until LoadList or
// SetList has run.
SceneManager& SceneManager::Of(World& world) {
    if (auto* s = world.GetService<SceneManager>()) return *s;
    return world.AddService(std::make_unique<SceneManager>(world));
}

bool SceneManager::LoadList(std::string& error) {
    using json = nlohmann::json;
    auto readJson = [&](const std::string& path, json& out) {
        std::ifstream in(path);
        if (!in) {
            error = path + ": cannot be read";
            return false;
        }
        // With exceptions turned off, a syntax error comes back as a discarded value, which the
        // next test reports together with a top level that is not an object.
        out = json::parse(in, nullptr, false);
        if (out.is_discarded() || !out.is_object()) {
            error = path + ": /: expected a JSON object";
            return false;
        }
        return true;
    };
    std::string listFile = Assets::PathOf("scenes", "list.json").string();
    json list;
    if (!readJson(listFile, list)) return false;
    if (!list.contains("scenes") || !list["scenes"].is_array()) {
        error = listFile + ": /scenes: expected an array of scene names";
        return false;
    }
    std::vector<std::string> names;
    for (size_t i = 0; i < list["scenes"].size(); ++i) {
        const auto& n = list["scenes"][i];
        if (!n.is_string() || !Assets::IsSafeName(n.get<std::string>())) {
            error = listFile + ": /scenes/" + std::to_string(i) + ": expected a scene name";
            return false;
        }
        names.push_back(n.get<std::string>());
    }
    // Replaced only once every entry has passed, so a bad list.json leaves the previous list in
    // use.
    scenes_ = std::move(names);

    std::string projectFile = (Assets::Root() / "project.json").string();
    Layers::ResetCollisions();
    // The project file is optional: when it cannot be opened, layer names and settings are left as
    // they were and the call still succeeds.
    if (std::ifstream(projectFile)) {
        json project;
        if (!readJson(projectFile, project)) return false;
        if (project.contains("layers")) {
            const auto& layers = project["layers"];
            if (!layers.is_array() || layers.size() > 32) {
                error = projectFile + ": /layers: expected an array of at most 32 layer names";
                return false;
            }
            std::vector<std::string> names32;
            for (size_t i = 0; i < layers.size(); ++i) {
                if (!layers[i].is_string()) {
                    error = projectFile + ": /layers/" + std::to_string(i) + ": expected a text";
                    return false;
                }
                names32.push_back(layers[i].get<std::string>());
            }
            // Must come before the collision pairs below, which look their layers up by these
            // names.
            Layers::SetNames(names32);
        }
        if (project.contains("ignoreLayerCollisions")) {
            // Pairs of layer names whose colliders never meet: [["Enemy", "Enemy"], ...].
            const auto& pairs = project["ignoreLayerCollisions"];
            const std::string where = projectFile + ": /ignoreLayerCollisions";
            if (!pairs.is_array()) {
                error = where + ": expected an array of [layer, layer] pairs";
                return false;
            }
            for (size_t i = 0; i < pairs.size(); ++i) {
                const auto& pair = pairs[i];
                const std::string at = where + "/" + std::to_string(i);
                if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
                    error = at + ": expected a pair of layer names";
                    return false;
                }
                int layers[2];
                for (size_t k = 0; k < 2; ++k) {
                    layers[k] = Layers::NameToLayer(pair[k].get<std::string>());
                    if (layers[k] < 0) {
                        error = at + ": no layer is named \"" + pair[k].get<std::string>() + "\"";
                        return false;
                    }
                }
                // Pairs take effect one by one, so those ahead of a faulty entry stay applied when
                // the call fails. A pair such as ["Enemy", "Enemy"] passes the same index twice.
                Layers::IgnoreCollision(layers[0], layers[1]);
            }
        }
        if (project.contains("settings")) {
            const auto& settings = project["settings"];
            if (!settings.is_object()) {
                error = projectFile + ": /settings: expected an object of texts";
                return false;
            }
            for (const auto& [key, value] : settings.items()) {
                if (!value.is_string()) {
                    error = projectFile + ": /settings/" + key + ": expected a text";
                    return false;
                }
                Config::SetText(key, value.get<std::string>());
            }
        }
    }
    return true;
}

int SceneManager::IndexOf(const std::string& name) const {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i] == name) return static_cast<int>(i);
    return -1;
}

std::string SceneManager::FileOf(const std::string& name) {
    return Assets::PathOf("scenes", name + ".json").string();
}

bool SceneManager::Check(const std::string& name, std::string& error) const {
    if (IndexOf(name) < 0) {
        error = "unknown scene \"" + name + "\" (not in the scene list)";
        return false;
    }
    return true;
}

// Consumes `tree`, which must have parsed successfully, since the old scene is gone after the
// first line. The fixups go in as a callback because references can be set only once the adopted
// entities have ids.
void SceneManager::Activate(const std::string& name, ParsedTree& tree) {
    world_.Clear();
    active_ = name;
    ++loads_;
    world_.AdoptAll(std::move(tree.roots), nullptr, [&] { tree.ApplyFixups(); });
    // The fixups point into entities the world now owns, and a caller may keep the load longer
    // than those entities live.
    tree = ParsedTree{};
}

// Blocks until a running worker has finished its parse, as nothing cancels it. The replaced load
// ends with an error, so failed() is true, yet failedLoads_ is not raised.
void SceneManager::Supersede(const std::string& by) {
    for (std::shared_ptr<SceneLoad>* slot : {&async_, &pending_}) {
        if (!*slot) continue;
        std::shared_ptr<SceneLoad> load = std::move(*slot);
        slot->reset();
        if (load->worker_.joinable()) load->worker_.join();  // its fields are the worker's until then
        load->tree_ = ParsedTree{};
        load->error_ =
            "the load of \"" + load->scene_ + "\" was superseded by a later load of \"" + by + "\"";
        load->done_ = true;
        Log::Debug(load->error_);
    }
}

// Checking and parsing come before Supersede, so a bad name or file leaves both the current scene
// and any waiting load alone.
bool SceneManager::LoadNow(const std::string& name, std::string& error) {
    if (!Check(name, error)) return false;
    SceneParser parser;
    ParsedTree tree;
    if (!parser.ParseFile(FileOf(name), tree, error)) return false;
    Supersede(name);
    Activate(name, tree);
    return true;
}

// The name is not checked until EndFrame runs LoadNow, so even an unknown one supersedes earlier
// loads here. Two calls in one frame leave the first load done and failed, and the second waiting.
std::shared_ptr<SceneLoad> SceneManager::LoadScene(const std::string& name) {
    Supersede(name);
    pending_ = std::make_shared<SceneLoad>();
    pending_->scene_ = name;
    return pending_;
}

std::shared_ptr<SceneLoad> SceneManager::LoadScene(int index) {
    // With four scenes, 0 to 3 are valid; 4 returns a load that is already done and failed, and
    // nothing in progress is superseded.
    if (index < 0 || index >= static_cast<int>(scenes_.size())) {
        auto load = std::make_shared<SceneLoad>();
        load->scene_ = "#" + std::to_string(index);
        load->error_ = "unknown scene position " + std::to_string(index);
        load->done_ = true;
        Log::Error(load->error_);
        ++failedLoads_;
        return load;
    }
    return LoadScene(scenes_[static_cast<size_t>(index)]);
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(const std::string& name) {
    auto load = std::make_shared<SceneLoad>();
    load->scene_ = name;
    std::string error;
    if (!Check(name, error)) {
        load->error_ = error;
        load->done_ = true;
        Log::Error(error);
        ++failedLoads_;
        return load;
    }
    Supersede(name);
    load->startFrame_ = world_.clock().frame;
    SceneLoad* raw = load.get();
    // Captures a raw pointer because a shared one could be released last on the worker, whose
    // thread would then try to join itself. The path is computed before the thread starts, so the
    // worker never reads the manager.
    load->worker_ = std::thread([raw, file = FileOf(name)] {
        SceneParser parser;
        parser.SetProgress(&raw->parseProgress_);
        raw->parseOk_ = parser.ParseFile(file, raw->tree_, raw->error_);
        // Stored last: once EndFrame sees it set, the result, tree and error are complete.
        raw->parsed_.store(true);
    });
    async_ = load;
    return load;
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(int index) {
    if (index < 0 || index >= static_cast<int>(scenes_.size()))
        return LoadSceneAsync("#" + std::to_string(index));
    return LoadSceneAsync(scenes_[static_cast<size_t>(index)]);
}

void SceneManager::EndFrame(World&) {
    // In deterministic mode a load started in frame 10 is not due at the end of 10 but is at the
    // end of 11, whether or not its worker has finished; the join below then waits for it.
    bool due =
        async_ && (deterministic_ ? world_.clock().frame > async_->startFrame_ : async_->parsed_.load());
    if (due) {
        std::shared_ptr<SceneLoad> load = std::move(async_);
        load->worker_.join();
        if (load->parseOk_) {
            Activate(load->scene_, load->tree_);
        } else {
            Log::Error(load->error_);
            ++failedLoads_;
        }
        // Set after activation, so whoever polls isDone() sees true only when the new scene is in
        // place or the error is final.
        load->done_ = true;
    }
    if (pending_) {
        // Taken out of the slot first; otherwise the Supersede inside LoadNow would mark this very
        // load as replaced by itself.
        std::shared_ptr<SceneLoad> load = std::move(pending_);
        pending_.reset();
        if (!LoadNow(load->scene_, load->error_)) {
            Log::Error(load->error_);
            ++failedLoads_;
        }
        load->done_ = true;
    }
}

namespace Scenes {
std::shared_ptr<SceneLoad> LoadScene(const std::string& name) {
    return SceneManager::Of(World::Current()).LoadScene(name);
}
std::shared_ptr<SceneLoad> LoadScene(int index) {
    return SceneManager::Of(World::Current()).LoadScene(index);
}
std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name) {
    return SceneManager::Of(World::Current()).LoadSceneAsync(name);
}
std::shared_ptr<SceneLoad> LoadSceneAsync(int index) {
    return SceneManager::Of(World::Current()).LoadSceneAsync(index);
}
const std::string& ActiveName() {
    return SceneManager::Of(World::Current()).activeScene();
}
int ActiveIndex() {
    return SceneManager::Of(World::Current()).activeIndex();
}
// Covers end-of-frame loads only; a background load in flight does not make it true.
bool IsChangePending() {
    return SceneManager::Of(World::Current()).isChangePending();
}
}  // namespace Scenes

}  // namespace ib
