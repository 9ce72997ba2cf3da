/*
 * Pins down how the progress record is read from and written to the settings store, and the
 * starting values of the game manager. Preferences is a singleton that keeps its values in memory,
 * so a test that changes the store directly has to call Load before the getters show it. The
 * store's operation log then shows exactly which writes a setter or Reset makes, and in what
 * order.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/store/SettingsStore.h"
#include "state/GameManager.h"
#include "state/Preferences.h"
#include "support/TestWorld.h"

using namespace ib;

namespace {

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = std::make_shared<SettingsStore>();
        t.world.SetStore(store);
        // Loading from the new, empty store drops values left by an earlier test. Recording is
        // switched on afterwards, so the log holds only what the test itself does.
        Preferences::Instance().Load();
        store->RecordOperations(true);
    }
    test::TestWorld t;
    std::shared_ptr<SettingsStore> store;
};

TEST_F(PreferencesTest, DefaultsOnAnEmptyStoreAndNothingWrittenUntilASetter) {
    Preferences& p = Preferences::Instance();
    EXPECT_EQ(p.Level(), 1);
    EXPECT_EQ(p.Coins(), 0);
    EXPECT_EQ(p.RateUs(), 1);
    EXPECT_EQ(p.isRate(), 0);
    EXPECT_EQ(p.Score(), 0);
    EXPECT_TRUE(store->operations().empty());
    EXPECT_EQ(&Preferences::Instance(), &p);
}

TEST_F(PreferencesTest, ASetterRewritesEveryKeyInOrderAndFlushesOnce) {
    store->SetInt("level", 4);
    Preferences::Instance().Load();
    // Recording was already on, and switching it on again starts a new log; the direct write of
    // level 4 would otherwise appear in the expected list.
    store->RecordOperations(true);
    Preferences::Instance().SetCoins(10);
    EXPECT_EQ(store->operations(),
              (std::vector<std::string>{"SetInt israte=0", "SetInt level=4", "SetInt coins=10",
                                        "SetInt rateUs=1", "SetInt score=0", "Flush"}));
}

TEST_F(PreferencesTest, StoredValuesBeyondTheRecordsFieldsReadAsTheirDefaults) {
    // A settings file can hold any 64-bit number; the record's fields are 32-bit.
    store->SetInt("level", int64_t{1} << 40);
    store->SetInt("coins", INT64_MIN);
    // The largest value that still fits 32 bits, so it is kept, while the two beyond the range
    // fall back to 1 and 0.
    store->SetInt("score", INT32_MAX);
    Preferences::Instance().Load();
    EXPECT_EQ(Preferences::Instance().Level(), 1);
    EXPECT_EQ(Preferences::Instance().Coins(), 0);
    EXPECT_EQ(Preferences::Instance().Score(), INT32_MAX);
}

TEST_F(PreferencesTest, ResetClearsRatingsAndPromptKeysToo) {
    store->SetInt("level", 0);  // stored values are used unchanged, even 0
    store->SetInt(Preferences::RatingKey(0), 3);
    store->SetInt("RATING_RESPONSE", 1);
    store->SetInt("IsFirsttime", 1);
    Preferences::Instance().Load();
    EXPECT_EQ(Preferences::Instance().Level(), 0);
    store->RecordOperations(true);
    Preferences::Instance().Reset();
    EXPECT_FALSE(store->HasKey("level0rating"));
    EXPECT_FALSE(store->HasKey("IsFirsttime"));
    EXPECT_FALSE(store->HasKey("RATING_RESPONSE"));
    EXPECT_EQ(Preferences::Instance().Level(), 1);
    // Reset leaves the store empty instead of writing defaults back; the level of 1 comes from
    // memory.
    EXPECT_EQ(store->operations(), (std::vector<std::string>{"DeleteAll", "Flush"}));
}

// Reads the singleton as it stands, so no earlier test in the process may have changed these
// fields.
TEST(GameManagerTest, StartsAtLevelOneWithNoStatus) {
    GameManager& g = GameManager::Instance();
    EXPECT_EQ(&GameManager::Instance(), &g);
    EXPECT_EQ(g.CurrentLevel, 1);
    EXPECT_TRUE(g.GameStatus.empty());
    EXPECT_EQ(g.SessionStatus, 0);
}

}  // namespace
