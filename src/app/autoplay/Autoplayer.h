#pragma once
// The autoplayer: plays the real game through the screen, as a player would. It taps its way from the
// entry screen to the level selection and into level N, closes the briefing, the tutorial's cards and
// the looks panels by tapping their buttons, follows the tutorial's messages, and fights: it walks
// the nav mesh's paths toward the enemies the minimap shows, shoots robots and soldiers in the
// robot form (punching with the gorilla while the tutorial keeps it a gorilla), swaps to the faster
// weapon when the swap is ready, rages as the gorilla when hurt and hides from soldiers behind cover
// while the rage rests. It only reads the screen and the scene as a player sees them and only acts
// through BotHands; it draws no random numbers, so a seed gives one run.

#include <string>
#include <vector>

#include "app/autoplay/BotEyes.h"
#include "app/autoplay/BotHands.h"
#include "app/autoplay/VehiclePilot.h"

namespace ib {

class World;

class Autoplayer {
public:
    /// Plays level `level` [>= 1] from the level selection.
    explicit Autoplayer(int level);

    /// Looks and acts before a frame of `realDt` real seconds.
    void BeforeFrame(World& world, double realDt);
    /// The level ended (won or lost), or the autoplayer gave up.
    bool done() const { return done_; }
    bool won() const { return won_; }
    /// One line: the level, won or lost, the game time the fight took, the health left, the stars, and
    /// how often it raged and took cover.
    std::string Summary() const;

    /// Game seconds of play after which a level that has not ended counts as lost; also the most the
    /// way through the menus into it may take.
    static constexpr double kGiveUpAfter = 600;

private:
    void Menus(World& world, const std::string& scene);
    void Level(World& world);
    void Fight(World& world, Entity& hero);
    bool FollowMessage(World& world, const std::string& message);
    void Engage(World& world, Entity& hero, const SeenEnemy& target, bool robotForm);
    bool TakeCover(World& world, Entity& hero, const SeenEnemy& shooter);
    /// Walks toward `to` along the nav mesh's path; true once within `stop` metres.
    bool WalkTo(World& world, const Vec3& from, const Vec3& to, float stop);
    /// Pushes the stick so the hero walks along `direction` [world, horizontal], as the camera sees it.
    void Steer(World& world, const Vec3& direction);
    /// Lifts the finger off the stick.
    void Stand(World& world);
    bool TapPart(World& world, const char* path);
    void Finish(World& world, bool won);

    int level_;
    std::string levelButton_;  // the level selection's button for it
    BotEyes eyes_;
    BotHands hands_;
    VehiclePilot pilot_;
    std::string scene_;
    double settle_ = 0;  // real seconds to let a new screen settle before touching it
    double uiWait_ = 0;  // real seconds until the next tap on a panel
    double now_ = 0;     // game seconds
    bool done_ = false;
    bool won_ = false;
    bool started_ = false;
    double startTime_ = 0;
    double endTime_ = 0;
    float healthLeft_ = 0;
    int stars_ = 0;
    int rages_ = 0;   // rage taken
    int covers_ = 0;  // hiding places sought
    // The fight's memory.
    std::string lastMessage_;
    double lastMessageAt_ = -100;
    double nextPunch_ = 0;
    double nextFormChange_ = 0;
    double rageReadyAt_ = 0;
    double coverUntil_ = -1;
    Vec3 coverPoint_{0, 0, 0};
    std::vector<Vec3> corners_;
    Vec3 pathTo_{0, 0, 0};
    double pathAt_ = -100;
    Vec3 stuckFrom_{0, 0, 0};
    double stuckSince_ = 0;
    double sidestepUntil_ = -1;
    float sidestepSign_ = 1;
};

}  // namespace ib
