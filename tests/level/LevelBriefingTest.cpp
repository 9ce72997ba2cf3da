// Every level's briefing states its real objective: the robots and guards it names are the ones the
// level holds, their sum (and level 1's tutorial strip) is the count that wins it, and a countdown
// it names is the level's.
// GCC 12 with optimisation warns about an uninitialised std::function inside <regex>'s own code
// (a false positive of the library, not of this file); the warning is an error in these builds.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>

#include "SceneFixture.h"
#include "combat/AIRobotCharacter.h"
#include "combat/Patrol.h"
#include "level/LevelManager.h"

namespace ib {
namespace {

// "4", "four" → 4; -1 for anything else.
int Number(const std::string& word) {
    static const std::map<std::string, int> kWords{{"one", 1},  {"two", 2}, {"three", 3}, {"four", 4},
                                                   {"five", 5}, {"six", 6}, {"seven", 7}, {"eight", 8},
                                                   {"nine", 9}, {"ten", 10}};
    if (std::isdigit(static_cast<unsigned char>(word[0]))) return std::stoi(word);
    auto it = kWords.find(word);
    return it == kWords.end() ? -1 : it->second;
}

// The count the text gives before one of `nouns` ("robot|robots"), or 0 when it names none.
int Stated(const std::string& text, const std::string& nouns) {
    const std::regex pattern("\\b(\\d+|[a-z]+) (?:" + nouns + ")\\b", std::regex::icase);
    int total = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator();
         ++it) {
        const int n = Number((*it)[1]);
        if (n > 0) total += n;
    }
    return total;
}

// The countdown the text gives ("in 125 seconds", "three minutes"), or 0.
int StatedSeconds(const std::string& text) {
    // A clock time ("within 1:15") or words ("in 125 seconds", "in three minutes").
    static const std::regex clock(R"((\d+):([0-5]\d))");
    if (std::smatch m; std::regex_search(text, m, clock)) return std::stoi(m[1]) * 60 + std::stoi(m[2]);
    return Stated(text, "seconds?") + 60 * Stated(text, "minutes?");
}

TEST(LevelBriefingText, ReadsTheCountsItStates) {
    const std::string text = "The city gate: Knock down 5 robots and 3 guards in 125 seconds.";
    EXPECT_EQ(Stated(text, "robots?"), 5);
    EXPECT_EQ(Stated(text, "guards?"), 3);
    EXPECT_EQ(StatedSeconds(text), 125);
    EXPECT_EQ(Stated("Knock down two robots; the robots hide.", "robots?"), 2);
    EXPECT_EQ(StatedSeconds("Storm it in three minutes."), 180);
    EXPECT_EQ(StatedSeconds("Fly through all 8 rings within 1:15."), 75);
}

class LevelBriefingTest : public test::SceneFixture {};

TEST_F(LevelBriefingTest, EveryBriefingStatesTheLevelsRealObjective) {
    EnterLevel(1, 1.0 / 60);
    const std::vector<Level_Data> levels = t.world.FindFirst<LevelManager>()->Levels;
    ASSERT_EQ(levels.size(), 12u);
    for (size_t i = 0; i < levels.size(); ++i) {
        const Level_Data& level = levels[i];
        const std::string& text = level.Instruction;
        SCOPED_TRACE("level " + std::to_string(i + 1) + ": " + text);
        ASSERT_TRUE(level.LevelObject);
        const int robots =
            static_cast<int>(level.LevelObject->GetComponentsInChildren<AIRobotCharacter>(true).size());
        const int guards = static_cast<int>(level.LevelObject->GetComponentsInChildren<Patrol>(true).size());
        EXPECT_EQ(Stated(text, "robots?"), robots);
        EXPECT_EQ(Stated(text, "guards?|soldiers?"), guards);
        // Level 1's tutorial strip is one objective more: its last message completes it.
        const int tutorial = i == 0 ? 1 : 0;
        const int others = Stated(text, "rings?|checkpoints?|targets?");
        EXPECT_EQ(level.Objective, robots + guards + others + tutorial);
        EXPECT_GT(level.Objective, 0);
        EXPECT_EQ(level.isTimeBased, StatedSeconds(text) > 0);
        if (level.isTimeBased) {
            EXPECT_EQ(static_cast<int>(level.LevelTime), StatedSeconds(text));
        }
    }
}

}  // namespace
}  // namespace ib
