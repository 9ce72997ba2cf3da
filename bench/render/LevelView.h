#pragma once
// A level of the game in the window, for the render benchmarks: the real GamePlay scene with its
// renderer, the instruction panel closed and the skins chosen, the hero standing at the start and
// every fighter kept alive so the level never ends. On demand, a crowd of 30 skinned, walking
// soldiers stands in front of the camera.

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/World.h"

namespace ib {
class Health;
class Renderer;
}  // namespace ib

namespace ib::bench {

class LevelView {
public:
    /// Loads level `level` (1-based) and plays its first second; error() says what went wrong.
    explicit LevelView(int level);

    /// One frame of 1/60 s (the renderer draws it; not presented).
    void Step();
    /// Shows or hides the crowd (made on first show).
    void ShowCrowd(bool on);
    /// The crowd's members inside the main camera's view.
    int CrowdOnScreen() const;

    Renderer& renderer() { return *renderer_; }
    const std::string& error() const { return error_; }

private:
    bool Tap(const char* path);
    bool Active(const char* path) const;
    void KeepAlive();
    void MakeCrowd();

    World world_;
    Renderer* renderer_ = nullptr;
    std::string error_;
    std::vector<Ref<Health>> fighters_;
    Ref<Entity> crowd_;
};

}  // namespace ib::bench
