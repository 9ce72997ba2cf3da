#include <gtest/gtest.h>

#include "level/LevelManager.h"
#include "level/SceneFixture.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "player/Character.h"
#include "player/Health.h"
#include "tutorial/GameTutorial.h"
#include "tutorial/TutorialManager.h"

using namespace ib;

namespace {

// Level 1 chosen in the level selection: the tutorial of the real level scene runs.
class Tutorial : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        EnterLevel(1, 0.25);
    }
    TutorialManager& Sequencer() { return E("/Tutorial").RequireComponent<TutorialManager>(); }
    GameTutorial& Messages() { return E("/UI/TutorialMessages").RequireComponent<GameTutorial>(); }
    Character& Hub() { return E("/Player").RequireComponent<Character>(); }
    bool Card(int i) { return Active("/UI/Tutorial/Card" + std::to_string(i)); }
    // Walks the hero into a spot: placed at its centre, then physics finds the overlap.
    void Enter(const std::string& spot) {
        Entity& gorilla = E("/Player/Gorilla");
        gorilla.transform().SetPosition(E(spot).transform().position());
        t.Step(0.05, 4);
    }
};

TEST_F(Tutorial, SpotsAndTheFirstRobotLeadThroughTheCardsToTheLevelBriefing) {
    EXPECT_TRUE(Card(0));
    EXPECT_TRUE(Active("/UI/TutorialMessages"));
    EXPECT_TRUE(Active("/UI/TutorialHints/Stick"));
    EXPECT_FALSE(Active("/UI/InstructionPanel"));  // the level's own start waits
    Tap("/UI/Tutorial/Card0");
    EXPECT_FALSE(Card(0));

    Enter("/Tutorial/Spot1");
    EXPECT_FALSE(Hub().enableAutoAim);
    EXPECT_FALSE(Active("/Tutorial/Spot1"));
    t.Step(0.1);
    EXPECT_TRUE(Card(1));
    EXPECT_EQ(Sequencer().lastIndex, 1);
    Enter("/Tutorial/Spot1");  // already used
    EXPECT_EQ(Sequencer().lastIndex, 1);

    Enter("/Tutorial/Spot2");
    EXPECT_TRUE(Hub().enableAutoAim);
    EXPECT_TRUE(Active("/UI/TutorialHints/Shoot"));
    Enter("/Tutorial/Spot3");
    EXPECT_TRUE(Active("/TutorialRobots/Robot1"));
    EXPECT_FALSE(Active("/TutorialRobots/Robot2"));
    t.Step(0.1);
    EXPECT_TRUE(Card(3));

    E("/TutorialRobots/Robot1").RequireComponent<Health>().TakeDamage(100);
    EXPECT_EQ(E("/GameController").RequireComponent<LevelManager>().Objectives, 0)
        << "training robots do not count";
    t.Step(0.25, 7);  // destroyed 1.5 s after its death
    EXPECT_FALSE(t.world.Find("/TutorialRobots/Robot1"));
    EXPECT_TRUE(Active("/TutorialRobots/Robot2"));
    EXPECT_TRUE(Card(4));  // "One more robot, then the level briefing."
    t.Step(0.25, 8);
    EXPECT_TRUE(Active("/Tutorial")) << "the briefing waits for the second robot";
    EXPECT_FALSE(Active("/UI/InstructionPanel"));

    E("/TutorialRobots/Robot2").RequireComponent<Health>().TakeDamage(100);
    t.Step(0.25, 7);
    EXPECT_FALSE(t.world.Find("/TutorialRobots/Robot2"));
    EXPECT_TRUE(Card(5));
    EXPECT_TRUE(Active("/Tutorial"));
    t.Step(0.25, 4);  // the last card was requested: the level starts a second later
    EXPECT_FALSE(Active("/Tutorial"));
    EXPECT_TRUE(Active("/UI/InstructionPanel"));
    EXPECT_TRUE(Active("/Levels/Level1"));
    EXPECT_EQ(t.log.Count(LogLevel::Error), 0u);
}

TEST_F(Tutorial, TheMessageStripRunsInTheLevelAndTheLevelNeedsItsRobotToo) {
    auto shown = [&](int k) { return Active("/UI/TutorialMessages/Msg" + std::to_string(k)); };
    EXPECT_FALSE(shown(0)) << "the strip waits for the level";
    Tap("/UI/Controls/GorillaControls/Punch");
    EXPECT_EQ(Messages().x, 0);

    PickSkins();  // their panels come half a second into the scene, over the cards
    Sequencer().NextInstruction(static_cast<int>(Sequencer().instructions.size()) - 1);
    t.Step(0.25, 5);
    ASSERT_TRUE(Active("/UI/InstructionPanel"));
    LevelManager& level = E("/GameController").RequireComponent<LevelManager>();
    EXPECT_EQ(level.Objectives, 2) << "its robot and the strip";
    Tap("/UI/InstructionPanel/Close");
    t.Step(0.25, 12);  // the first message 3 s after Go!
    ASSERT_TRUE(shown(0));
    EXPECT_TRUE(Active("/UI/TutorialMessages/Panel"));
    Messages().ShowInstruction(2);  // the control of message 2 while message 1 waits
    EXPECT_TRUE(shown(0));
    Tap("/UI/Controls/GorillaControls/Punch");
    EXPECT_FALSE(shown(0));
    EXPECT_FALSE(Active("/UI/TutorialMessages/Panel"));
    Tap("/UI/Controls/GorillaControls/Punch");  // once only
    t.Step(0.25, 11);
    EXPECT_FALSE(shown(1));
    t.Step(0.25);  // 3 s later
    EXPECT_TRUE(shown(1));
    Tap("/UI/Controls/GorillaControls/Transform");
    t.Step(0.25, 12);
    EXPECT_TRUE(Active("/UI/Controls/RobotControls"));
    EXPECT_TRUE(shown(2));
    Tap("/UI/Controls/RobotControls/Gun");
    t.Step(0.25, 12);
    EXPECT_TRUE(shown(3));
    Tap("/UI/Controls/RobotControls/Transform");
    t.Step(0.25, 12);
    EXPECT_FALSE(shown(3));
    EXPECT_EQ(level.Objectives, 1) << "the strip is done, the robot still stands";
    t.Step(0.25, 12);
    EXPECT_FALSE(Active("/UI/LevelComplete"));

    E("/Levels/Level1/Robot1").RequireComponent<Health>().TakeDamage(1000);
    EXPECT_EQ(level.Objectives, 0);
    t.Step(0.25, 9);
    EXPECT_TRUE(Active("/UI/LevelComplete"));
    EXPECT_EQ(t.log.Count(LogLevel::Error), 0u);
}

TEST_F(Tutorial, OtherLevelsLeaveTheTutorialAndItsMessagesAlone) {
    GameManager::Instance().CurrentLevel = 4;
    Load("GamePlay");
    t.Step(0.25);
    EXPECT_FALSE(E("/Tutorial").activeSelf());
    EXPECT_FALSE(Active("/UI/TutorialMessages"));
    Tap("/UI/InstructionPanel/Close");
    Tap("/UI/Controls/GorillaControls/Punch");  // the controls report, nobody listens
    EXPECT_EQ(Messages().x, 0);
    EXPECT_EQ(t.log.Count(LogLevel::Warn), 0u);
}

TEST_F(Tutorial, EdgesOfTheRequestsAndTheSpots) {
    // Something not tagged "Player" in a spot changes nothing.
    Entity& crate = t.Create("Crate");
    crate.AddComponent<BoxCollider>().size = {1, 1, 1};
    crate.AddComponent<Rigidbody>().useGravity = false;
    crate.transform().SetPosition(E("/Tutorial/Spot1").transform().position() + Vec3(0, 1, 0));
    t.Step(0.05, 4);
    EXPECT_TRUE(Active("/Tutorial/Spot1"));
    EXPECT_TRUE(Hub().enableAutoAim);

    // A close button naming no instruction hides itself and requests nothing.
    Tap("/UI/Tutorial/Card0");
    EXPECT_TRUE(t.log.Contains("clicked on close tutorial instruction with index -1"));
    t.Step(0.25);
    EXPECT_EQ(Sequencer().lastIndex, 0);
    Sequencer().NextInstruction(-3);
    t.Step(0.25);
    EXPECT_EQ(Sequencer().lastIndex, 0);

    // A request past the last card: the message layer is told, and on its next frame shows everything.
    const int count = static_cast<int>(Sequencer().instructions.size());
    Sequencer().NextInstruction(count);
    EXPECT_EQ(Messages().tutorialDone, 1);
    t.Step(0.25);
    EXPECT_EQ(Messages().tutorialDone, 2);
    EXPECT_TRUE(Active("/UI/TutorialMessages/Msg3"));
    EXPECT_EQ(Sequencer().lastIndex, count);
    for (int i = 1; i < count; ++i) EXPECT_FALSE(Card(i)) << "an index past the end shows nothing";
}

}  // namespace
