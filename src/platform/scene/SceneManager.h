#pragma once
// The scene list and scene loading: now, at the end of the frame, or in the background.
// The list (assets/scenes/list.json) is { "scenes": ["Entry", "MainMenu", "LevelSelect", "GamePlay"] };
// scene NAME lives in assets/scenes/NAME.json. Loading replaces every entity of the world.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Service.h"
#include "platform/scene/SceneParser.h"

namespace ib {

class World;

/// A background load: parsing runs on a worker thread (progress 0 → 0.9), activation happens
/// between frames on the main thread (progress 1, done). A load requested after it (in the
/// background, at the end of the frame or at once) supersedes it: it is done then, failed, and
/// its error says by what.
class SceneLoad {
public:
    ~SceneLoad();
    /// [0, 1]
    float progress() const;
    bool isDone() const { return done_; }
    /// True once done when the file could not be loaded (the old scene stays); see error().
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    const std::string& scene() const { return scene_; }

private:
    friend class SceneManager;
    std::string scene_;
    std::atomic<float> parseProgress_{0};
    std::atomic<bool> parsed_{false};
    bool parseOk_ = false;
    int64_t startFrame_ = 0;
    bool done_ = false;
    std::string error_;
    ParsedTree tree_;
    std::thread worker_;
};

class SceneManager : public Service {
public:
    explicit SceneManager(World& world) : world_(world) {}
    ~SceneManager() override;

    /// The world's scene manager, added when missing.
    static SceneManager& Of(World& world);

    /// Reads the scene list and the project's layer names from the assets folder.
    bool LoadList(std::string& error);
    void SetList(std::vector<std::string> scenes) { scenes_ = std::move(scenes); }
    const std::vector<std::string>& scenes() const { return scenes_; }
    /// Position of `name` in the list, or -1.
    int IndexOf(const std::string& name) const;

    /// Loads `name` at once (never from inside a frame). On failure returns false with the
    /// loader's message in `error`, and the current scene stays untouched. The last requested load
    /// wins: each request supersedes a background load still running and an end-of-frame load.
    bool LoadNow(const std::string& name, std::string& error);
    /// Loads `name` (or list position `index`) at the end of this frame. The load it returns is done
    /// then; a failure is logged, the current scene stays, and the load says why, so whoever showed a
    /// loading screen for it can take it down.
    std::shared_ptr<SceneLoad> LoadScene(const std::string& name);
    std::shared_ptr<SceneLoad> LoadScene(int index);
    /// Whether a LoadScene for the end of this frame is waiting to happen.
    bool isChangePending() const { return pending_ != nullptr; }
    /// Starts a background load; activation follows between frames once parsing is done.
    std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
    std::shared_ptr<SceneLoad> LoadSceneAsync(int index);

    /// Headless runs must be repeatable: a background load then activates at the end of the frame
    /// after the one it started in, waiting for its worker if needed, instead of whenever the worker
    /// happens to finish [default off].
    void SetDeterministicLoads(bool on) { deterministic_ = on; }

    /// The loaded scene's name and list position ("" and -1 before the first load).
    const std::string& activeScene() const { return active_; }
    int activeIndex() const { return IndexOf(active_); }
    /// How many scene loads completed.
    int loadCount() const { return loads_; }
    /// Loads that ended failed since the start (a superseded one is not a failure): a screen that
    /// asked for one can tell the player, whichever code asked.
    int failedLoadCount() const { return failedLoads_; }

    /// The file of scene `name`.
    static std::string FileOf(const std::string& name);

    void EndFrame(World& world) override;

private:
    bool Check(const std::string& name, std::string& error) const;
    /// Ends the background load in flight and the end-of-frame load waiting, if any, as replaced by a
    /// load of `by`.
    void Supersede(const std::string& by);
    void Activate(const std::string& name, ParsedTree& tree);
    World& world_;
    std::vector<std::string> scenes_;
    std::string active_;
    std::shared_ptr<SceneLoad> pending_;
    std::shared_ptr<SceneLoad> async_;
    int loads_ = 0;
    int failedLoads_ = 0;
    bool deterministic_ = false;
};

/// The current world's scene manager, for game code.
namespace Scenes {
std::shared_ptr<SceneLoad> LoadScene(const std::string& name);
std::shared_ptr<SceneLoad> LoadScene(int index);
std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
std::shared_ptr<SceneLoad> LoadSceneAsync(int index);
const std::string& ActiveName();
int ActiveIndex();
bool IsChangePending();
}  // namespace Scenes

}  // namespace ib
