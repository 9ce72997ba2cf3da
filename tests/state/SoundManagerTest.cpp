/*
 * Follows one effect through start, restart and stop, and checks that the manager's static
 * instance refers to the started component and becomes empty once the world is cleared.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "state/SoundManager.h"
#include "support/TestWorld.h"

using namespace ib;

namespace {

TEST(SoundManagerTest, PlayEffectRestartsFromTheBeginningAndInstanceFollowsTheLastStart) {
    test::TestWorld t;
    Entity& e = t.Create("Sounds");
    auto& sm = e.AddComponent<SoundManager>();
    auto& src = t.Create("Fire", &e).AddComponent<AudioSource>();
    src.clip = "shot.wav";
    t.Step(0.02);
    EXPECT_EQ(SoundManager::Instance().Get(), &sm);

    sm.PlayEffect(src);
    EXPECT_TRUE(src.isPlaying());
    // Moves playback past the beginning; without this the restart below could not be told from a
    // source that simply kept playing.
    t.Step(0.05);
    double halfway = src.time();
    EXPECT_GT(halfway, 0);
    sm.PlayEffect(src);
    EXPECT_LT(src.time(), halfway);
    EXPECT_TRUE(src.isPlaying());
    sm.StopEffect(src);
    EXPECT_FALSE(src.isPlaying());

    t.world.Clear();  // the registered manager dies with its scene
    EXPECT_FALSE(SoundManager::Instance());
}

}  // namespace
