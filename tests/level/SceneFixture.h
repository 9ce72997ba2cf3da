#pragma once
// Loads one of the game's real scenes from the build's assets into a test world.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "combat/AIRobotCharacter.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Assets.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiSystem.h"
#include "state/GameManager.h"
#include "state/Preferences.h"
#include "support/TestWorld.h"

namespace ib::test {

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        store = std::make_shared<SettingsStore>();
        t.world.SetStore(store);
        Preferences::Instance().Load();
        GameManager& game = GameManager::Instance();
        game.CurrentLevel = 1;
        game.GameStatus.clear();
        game.SessionStatus = 0;
        game.IsGameStart = false;
        AudioListener::SetPaused(false);
        std::string error;
        scenes().SetDeterministicLoads(true);
        ASSERT_TRUE(scenes().LoadList(error)) << error;
    }
    SceneManager& scenes() { return SceneManager::Of(t.world); }
    void Load(const std::string& scene) {
        std::string error;
        ASSERT_TRUE(scenes().LoadNow(scene, error)) << error;
    }
    Entity& E(const std::string& path) {
        Ref<Entity> e = t.world.Find(path);
        if (!e) throw std::runtime_error("no entity " + path);
        return *e;
    }
    bool Active(const std::string& path) { return E(path).activeInHierarchy(); }
    /// Taps a button as a finger on its centre would, within this frame. Fails the test, saying what
    /// covers it, when the finger would not reach it (a panel over it, or it takes no pointer now).
    void TapNow(const std::string& path) {
        std::string why;
        ASSERT_TRUE(UiSystem::Of(t.world).Tap(E(path), &why)) << "tap: " << why;
    }
    /// The same between frames, then runs one frame.
    void Tap(const std::string& path) {
        TapNow(path);
        if (HasFatalFailure()) return;
        t.Step(1.0 / 60);
    }
    /// Loads the level scene as the level selection does for `level` and runs its first frame.
    void EnterLevel(int level, double firstFrame) {
        GameManager::Instance().CurrentLevel = level;
        GameManager::Instance().SessionStatus = 1;
        Load("GamePlay");
        t.Step(firstFrame);
    }
    /// The same, then closes the level briefing and keeps the scene's looks.
    void PlayLevel(int level) {
        EnterLevel(level, 1.0 / 60);
        Tap("/UI/InstructionPanel/Close");
        PickSkins();
    }
    /// Waits for the skin panels (half a second into the running level) and keeps the scene's looks.
    void PickSkins() {
        for (int i = 0; i < 120 && !Active("/SkinSelection/Gorilla"); ++i) t.Step(1.0 / 60);
        Tap("/SkinSelection/Gorilla/Skin1");
        Tap("/SkinSelection/Robot/Skin1");
    }
    /// The level's robots stand their ground from now on: a test of the hero or of the clock alone.
    void HoldRobots() {
        for (const Ref<AIRobotCharacter>& robot : t.world.FindAll<AIRobotCharacter>())
            robot->chaseDistance = 0;
    }
    /// Runs frames of 1/60 s until `seconds` of real time passed.
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) t.Step(1.0 / 60);
    }
    /// From now on the game's assets come from a copy without `file` (e.g. "sounds/blast.wav"), as if
    /// the player had deleted it; the copy goes with the test.
    void UseAssetsWithout(const std::string& file) {
        namespace fs = std::filesystem;
        brokenAssets_ = fs::temp_directory_path() / ("ib-assets-without-" + std::to_string(::getpid()));
        fs::remove_all(brokenAssets_);
        fs::copy(IB_BUILD_ASSETS_DIR, brokenAssets_, fs::copy_options::recursive);
        ASSERT_TRUE(fs::remove(brokenAssets_ / file)) << file;
        Assets::SetRoot(brokenAssets_);
    }
    void TearDown() override {
        if (!brokenAssets_.empty()) std::filesystem::remove_all(brokenAssets_);
    }
    TestWorld t;
    std::shared_ptr<SettingsStore> store;

private:
    std::filesystem::path brokenAssets_;
};

}  // namespace ib::test
