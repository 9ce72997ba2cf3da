// What a player sees as each level starts, drawn offscreen and written as PNGs (start-views/ in the
// test's working folder): every level is its own place, so no two start views look alike; the
// level screen is written beside them.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "SceneFixture.h"
#include "level/LevelManager.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "tutorial/TutorialManager.h"

namespace ib {
namespace {

namespace fs = std::filesystem;
using Image = std::vector<uint8_t>;

// The share of pixels that clearly differ between two frames of one size (by more than a fifth of
// the range in some colour channel) [0..1]: a moved robot changes a few, another place most.
double ShareDiffering(const Image& a, const Image& b) {
    constexpr int kClearly = 48;
    size_t differ = 0;
    const size_t pixels = std::min(a.size(), b.size()) / 4;
    for (size_t p = 0; p < pixels; ++p)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(int{a[p * 4 + c]} - int{b[p * 4 + c]}) > kClearly) {
                ++differ;
                break;
            }
    return pixels ? static_cast<double>(differ) / static_cast<double>(pixels) : 0;
}

class LevelStartViewTest : public test::SceneFixture {
protected:
    // The window outlives every test world: the renderer's GL objects go before the context.
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowOptions o;
        o.width = 640;
        o.height = 360;
        o.hidden = true;
        o.highDpi = false;
        o.vsync = false;
        o.targetFps = 0;
        try {
            window_ = new Window(o);
        } catch (const WindowError& e) {
            skipWhy_ = e.what();
        }
    }
    // The window stays open to the process's end: closing it unloads the GL driver, whose
    // lifelong allocations the leak checker could then no longer name (and so not suppress).
    void SetUp() override {
        if (!window_) GTEST_SKIP() << "no window can be opened here: " << skipWhy_;
        renderer_ = &t.world.AddService(std::make_unique<Renderer>());
        renderer_->SetShadowMapSize(1024);
        SceneFixture::SetUp();
    }
    // The frame after `seconds` more of play, also written to start-views/<name>.png.
    Image Capture(const std::string& name, double seconds) {
        Run(seconds);
        Image rgba;
        renderer_->ReadPixels(rgba);
        const fs::path file = fs::current_path() / "start-views" / (name + ".png");
        EXPECT_TRUE(renderer_->SaveScreenshot(file)) << file;
        return rgba;
    }

    Renderer* renderer_ = nullptr;
    static inline Window* window_ = nullptr;
    static inline std::string skipWhy_;
};

TEST_F(LevelStartViewTest, EveryLevelStartsInAPlaceOfItsOwn) {
    constexpr double kOtherPlace = 0.05;
    EnterLevel(1, 1.0 / 60);
    const int count = static_cast<int>(t.world.FindFirst<LevelManager>()->Levels.size());
    ASSERT_EQ(count, 12);
    std::vector<Image> views;
    for (int level = 1; level <= count; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        EnterLevel(level, 1.0 / 60);
        // Level 1 opens on the tutorial's yard; every other on its briefing, then the looks to pick
        // (not in the flown and ridden levels, where the hero stays out of sight).
        if (Active("/UI/InstructionPanel")) {
            Tap("/UI/InstructionPanel/Close");
            for (int i = 0; i < 60 && !Active("/SkinSelection/Gorilla"); ++i) t.Step(1.0 / 60);
            if (Active("/SkinSelection/Gorilla")) PickSkins();
        }
        char name[32];
        std::snprintf(name, sizeof name, "level_%02d", level);
        views.push_back(Capture(name, 1.0));
        ASSERT_FALSE(HasFatalFailure());
    }
    for (size_t a = 0; a < views.size(); ++a)
        for (size_t b = a + 1; b < views.size(); ++b)
            EXPECT_GT(ShareDiffering(views[a], views[b]), kOtherPlace)
                << "levels " << a + 1 << " and " << b + 1 << " start in look-alike views";

    Load("LevelSelect");
    const Image screen = Capture("level_select", 0.5);
    EXPECT_GT(ShareDiffering(screen, views.front()), kOtherPlace);
    EXPECT_EQ(t.Errors(), 0u);
}

}  // namespace
}  // namespace ib
