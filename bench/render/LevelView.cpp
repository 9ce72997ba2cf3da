/*
 * Loads the GamePlay scene, taps its way through the opening UI and then advances it at a fixed
 * 1/60 s, so that a benchmark can draw it frame by frame. The constructor does the whole start-up
 * in order and stops at the first failure, leaving the reason in error_, so a caller checks
 * error() before stepping. Step tops up health and level time before each world step. The crowd is
 * built on the first request and afterwards only switched on and off.
 */
#include "LevelView.h"

#include "level/LevelManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Assets.h"
#include "platform/render/Camera.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UiSystem.h"
#include "player/Health.h"
#include "state/GameManager.h"

namespace ib::bench {
namespace {
constexpr double kDt = 1.0 / 60;
// Serves both as the health given to each fighter and as the level time, so one number has to suit
// both.
constexpr float kUnhurt = 1e6f;
constexpr int kCrowdRows = 5, kCrowdColumns = 6;
}  // namespace

LevelView::LevelView(int level) {
    Assets::SetRoot(IB_BENCH_ASSETS);
    renderer_ = &world_.AddService(std::make_unique<Renderer>());
    SceneManager& scenes = SceneManager::Of(world_);
    // Set before the load below, as are the level and session status, so they are already in place
    // when GamePlay comes up.
    scenes.SetDeterministicLoads(true);
    GameManager::Instance().CurrentLevel = level;
    GameManager::Instance().SessionStatus = 1;
    if (!scenes.LoadList(error_) || !scenes.LoadNow("GamePlay", error_)) return;
    world_.Step(kDt);
    if (!Tap("/UI/InstructionPanel/Close")) return;
    // Waits at most 120 frames, which is 2 s of game time. If the panel still is not active by
    // then, the loop just ends and the Tap below has to succeed or report the failure.
    for (int i = 0; i < 120 && !Active("/SkinSelection/Gorilla"); ++i) world_.Step(kDt);
    if (!Tap("/SkinSelection/Gorilla/Skin1") || !Tap("/SkinSelection/Robot/Skin1")) return;
    // Collected once, after the skins are chosen; a Health that appears later is not in the list
    // and KeepAlive does not refill it.
    fighters_ = world_.FindAll<Health>();
    for (int i = 0; i < 60; ++i) Step();
}

void LevelView::Step() {
    KeepAlive();
    world_.Step(kDt);
}

// Runs before the world step, so damage taken within one frame starts from a full value and is
// undone before the next. A Ref whose Health is gone yields null and is passed over.
void LevelView::KeepAlive() {
    LevelManager::Instance().LevelTime = kUnhurt;
    for (const Ref<Health>& h : fighters_)
        if (Health* health = h.Get()) health->SetCurrentHealth(kUnhurt);
}

bool LevelView::Active(const char* path) const {
    Ref<Entity> e = world_.Find(path);
    return e && e->activeInHierarchy();
}

// Fails when the path finds nothing or the UI refuses the tap, and records the path in error_.
// After a success one frame is stepped, so the game has handled the tap before the caller goes on.
bool LevelView::Tap(const char* path) {
    Ref<Entity> e = world_.Find(path);
    if (!e || !UiSystem::Of(world_).Tap(*e)) {
        error_ = std::string("cannot tap ") + path;
        return false;
    }
    world_.Step(kDt);
    return true;
}

void LevelView::MakeCrowd() {
    const Camera* camera = Camera::main().Get();
    if (!camera) return;
    // Rows from 5 m ahead of the camera's ground point outward, facing it.
    Vec3 forward = camera->transform().forward();
    // Flattened so the rows keep to the ground level however far the camera tilts. A camera
    // looking straight down leaves almost no length, and normalizing that would blow up, hence the
    // fixed axis instead.
    forward.y = 0;
    forward = glm::length(forward) > 1e-3f ? glm::normalize(forward) : Axis::Forward;
    // A quarter turn of forward about the vertical: forward (0, 0, 1) gives right (1, 0, 0).
    const Vec3 right(forward.z, 0, -forward.x);
    Vec3 ground = camera->transform().position();
    if (Ref<Entity> player = world_.Find("/Player")) ground = player->transform().position();
    auto root = std::make_unique<Entity>("Crowd");
    for (int row = 0; row < kCrowdRows; ++row)
        for (int column = 0; column < kCrowdColumns; ++column) {
            auto e = std::make_unique<Entity>("Soldier" + std::to_string(row * kCrowdColumns + column));
            // Centres the columns on the line of sight, 1.4 apart: column 0 gives (0 - 2.5) * 1.4
            // = -3.5 and column 5 gives +3.5.
            const float across = (static_cast<float>(column) - (kCrowdColumns - 1) * 0.5f) * 1.4f;
            e->transform().SetLocalPosition(ground + forward * (3.0f + 1.8f * static_cast<float>(row)) +
                                            right * across);
            e->transform().SetLocalRotation(Math::LookRotation(-forward, Axis::Up));
            auto& animator = e->AddComponent<Animator>();
            animator.controller = "enemy_soldier.json";
            animator.moveTransform = false;
            e->AddComponent<ModelRenderer>().model = "soldier.glb";
            root->AddChild(std::move(e));
        }
    // The world owns the crowd from here on; crowd_ merely refers to it.
    crowd_ = Ref<Entity>(world_.Adopt(std::move(root)));
    // Walking, each a little apart in its stride.
    int n = 0;
    for (const Ref<Animator>& a : world_.FindAll<Animator>())
        if (a->entity().parent() == crowd_.Get()) {
            a->SetBool("Walk", true);
            // Soldiers already walking move on by n % 7 sevenths of a frame before the next one
            // starts, which spreads their phases.
            for (int k = 0; k < n % 7; ++k) world_.Step(kDt / 7);
            ++n;
        }
}

// Hiding a crowd that was never made does nothing. Without a main camera MakeCrowd leaves crowd_
// empty, so a later show tries again.
void LevelView::ShowCrowd(bool on) {
    if (on && !crowd_) MakeCrowd();
    if (Entity* crowd = crowd_.Get()) crowd->SetActive(on);
}

int LevelView::CrowdOnScreen() const {
    const Entity* crowd = crowd_.Get();
    const Camera* camera = Camera::main().Get();
    if (!crowd || !camera) return 0;
    int seen = 0;
    for (size_t i = 0; i < crowd->childCount(); ++i) {
        // Tests one point 1 unit above each soldier's origin, about the body rather than the feet.
        // Soldiers hidden behind other things still count, and z > 0 rejects points behind the
        // camera, which can project inside the rectangle too.
        const Vec3 p = camera->WorldToScreenPoint(crowd->child(i).transform().position() + Vec3(0, 1, 0));
        const auto r = camera->pixelRect();
        if (p.z > 0 && p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(r.width) &&
            p.y < static_cast<float>(r.height))
            ++seen;
    }
    return seen;
}

}  // namespace ib::bench
