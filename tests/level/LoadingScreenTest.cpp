// The wait before a level shows it is alive: dots beside the bar light up in turn.

#include <gtest/gtest.h>

#include <algorithm>

#include "SceneFixture.h"
#include "platform/ui/Image.h"

using namespace ib;

namespace {

class LoadingScreenTest : public test::SceneFixture {};

TEST_F(LoadingScreenTest, DotsBesideTheBarLightUpInTurnDuringTheWait) {
    Load("LevelSelect");
    t.Step(1.0 / 60);
    Tap("/UI/Levels/Level1");
    ASSERT_TRUE(Active("/UI/LoadingScreen"));
    ASSERT_TRUE(Active("/UI/LoadingScreen/Busy"));
    float low[3] = {1, 1, 1}, high[3] = {0, 0, 0};
    for (int frame = 0; frame < 60; ++frame) {  // one second of the five
        t.Step(1.0 / 60);
        for (int k = 0; k < 3; ++k) {
            const float a =
                E("/UI/LoadingScreen/Busy/Dot" + std::to_string(k)).RequireComponent<Image>().color.a;
            low[k] = std::min(low[k], a), high[k] = std::max(high[k], a);
        }
    }
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_GT(high[k] - low[k], 0.5f) << "each dot lights up and fades";
    }
}

}  // namespace
