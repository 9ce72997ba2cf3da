/*
 * Drives the real menu scenes by tapping their buttons, and checks the scene changes, the consent,
 * rating and exit prompts, the links opened and the values stored. Nothing reaches a browser or
 * mail program: the fixture's opener records each target in `opened` instead. One store lasts for
 * a whole test, so reloading the main menu stands for another start by the same player, with the
 * answers given so far. The star row is tested apart from the scenes, in a small world of its own
 * for each case.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SceneFixture.h"
#include "level/ExitDialog.h"
#include "level/RatingDialog.h"
#include "level/StarRating.h"
#include "platform/audio/AudioListener.h"
#include "platform/device/Device.h"
#include "platform/packages/ads/AdMediation.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace ib;

namespace {

class Menus : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The last argument of the command is the link or mail address, so that is the part kept.
        // The lambda holds `this`, which is why TearDown takes the opener out before the fixture
        // is gone.
        Device::SetOpener([this](const std::vector<std::string>& argv) { opened.push_back(argv.back()); });
        // The mediation object is shared by the whole process, so consent given in one test would
        // otherwise show up in the next.
        AdMediation::Instance().Reset();
    }
    void TearDown() override { Device::SetOpener(nullptr); }
    /// Starts the main menu (its prompts run at its start).
    void StartMenu() {
        Load("MainMenu");
        t.Step(1.0 / 60);
    }
    std::vector<std::string> opened;
};

TEST_F(Menus, EntryTapLoadsTheMenuWhichRunsAtTimeScaleOneWithSound) {
    Load("Entry");
    // Zero time scale and paused audio are what a paused game leaves behind; the tap has to undo
    // both, or the menu would stand still and silent.
    Time::SetScale(0);
    AudioListener::SetPaused(true);
    Tap("/UI/TapArea");
    t.Step(1.0 / 60);
    EXPECT_EQ(scenes().activeScene(), "MainMenu");
    EXPECT_EQ(Time::Scale(), 1);
    EXPECT_FALSE(AudioListener::paused());
    Tap("/UI/Consent/Panel/Yes");  // the first start asks first
    Tap("/UI/Play");
    EXPECT_EQ(scenes().activeScene(), "LevelSelect");
}

TEST_F(Menus, AScreenThatCannotBeLoadedSaysSoAndThePlayerStaysWhereTheyWere) {
    const struct {
        const char* screen;
        const char* missing;
        std::vector<const char*> taps;
    } cases[] = {
        {"Entry", "scenes/MainMenu.json", {"/UI/TapArea"}},
        {"MainMenu", "scenes/LevelSelect.json", {"/UI/Consent/Panel/Yes", "/UI/Play"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        // The pass before left a root without scenes/MainMenu.json, which the second case must
        // load, so the full assets come back first.
        Assets::SetRoot(IB_BUILD_ASSETS_DIR);
        Load(c.screen);
        t.Step(1.0 / 60);
        // The file goes missing only once the screen is running, so the load that fails is the one
        // the taps ask for.
        UseAssetsWithout(c.missing);
        EXPECT_FALSE(Active("/UI/LoadFailed"));
        for (const char* tap : c.taps) Tap(tap);
        t.Step(1.0 / 60);
        EXPECT_EQ(scenes().activeScene(), c.screen);
        ASSERT_TRUE(Active("/UI/LoadFailed"));
        EXPECT_EQ(E("/UI/LoadFailed/Text").RequireComponent<Text>().text,
                  "The next screen could not be loaded");
        Tap("/UI/LoadFailed/OK");
        EXPECT_FALSE(Active("/UI/LoadFailed"));
    }
}

TEST_F(Menus, ConsentShowsUntilThePlayerSaysYes) {
    StartMenu();
    EXPECT_TRUE(Active("/UI/Consent/Panel"));
    Tap("/UI/Consent/Panel/No");
    EXPECT_FALSE(Active("/UI/Consent/Panel"));
    EXPECT_FALSE(AdMediation::Instance().largeBannerConsent());
    StartMenu();
    EXPECT_TRUE(Active("/UI/Consent/Panel"));  // "no" is not remembered
    Tap("/UI/Consent/Panel/Yes");
    // 1 is stored on "yes" alone; other tests set this key beforehand to start without the prompt.
    EXPECT_EQ(store->GetInt("IsFirsttime", 0), 1);
    StartMenu();
    EXPECT_FALSE(Active("/UI/Consent/Panel"));
    EXPECT_TRUE(AdMediation::Instance().consent());
    EXPECT_TRUE(AdMediation::Instance().largeBannerConsent());
    ASSERT_TRUE(Active("/UI/RatePanel"));  // the third start of the run asks for a rating
    Tap("/UI/RatePanel/Later");
    Tap("/UI/PrivacyPolicy");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://example.com/ironback/privacy");  // the project's setting
}

TEST_F(Menus, RatePromptCountsStartsInARunAndAfterEachAnswer) {
    store->SetInt("IsFirsttime", 1);
    // Starts the menu `starts` times and returns the numbers of the starts that showed the rating
    // panel. Expecting exactly {6} after six starts therefore also proves that starts 1 to 5 did
    // not show it. Each call ends on the start that shows the panel, leaving it open for the next
    // tap.
    auto shownAt = [&](int starts) {
        std::vector<int> shown;
        for (int i = 1; i <= starts; ++i) {
            StartMenu();
            if (Active("/UI/RatePanel")) shown.push_back(i);
        }
        return shown;
    };
    EXPECT_EQ(shownAt(3), std::vector<int>{3});  // no answer yet: the third start
    // Each answer sets its own wait, counted from that answer: 3 starts after Later, 6 after No,
    // 10 after RateNow.
    Tap("/UI/RatePanel/Later");
    EXPECT_EQ(shownAt(3), std::vector<int>{3});
    Tap("/UI/RatePanel/No");
    EXPECT_EQ(store->GetInt("RATING_RESPONSE", 0), 3);
    EXPECT_EQ(shownAt(6), std::vector<int>{6});
    Tap("/UI/RatePanel/RateNow");
    EXPECT_EQ(shownAt(10), std::vector<int>{10});
    EXPECT_EQ(opened.back(), "https://example.com/ironback/rate");
    // A new run counts from 1 again.
    GameManager::Instance().IsGameStart = false;
    // Carrying the stored count on would give 9 after the next start; with IsGameStart cleared it
    // becomes 1.
    store->SetInt("NO_OF_TIMES_PLAYED", 8);
    StartMenu();
    EXPECT_EQ(store->GetInt("NO_OF_TIMES_PLAYED", 0), 1);
}

TEST_F(Menus, NoAnswerMailsTheSupportAddressWithAnEscapedSubject) {
    store->SetInt("IsFirsttime", 1);
    AdMediation::Instance().SetSupportEmail("help@example.org");
    StartMenu();
    E("/Rating").RequireComponent<RatingDialog>().eventHandler("no");
    ASSERT_EQ(opened.size(), 1u);
    // Unescaped, the subject is "Feedback :" followed by the product name, version and platform
    // with "|" between them (%20 is a space, %3A a colon, %7C the bar).
    EXPECT_EQ(opened[0], std::string("mailto:help@example.org?subject=Feedback%20%3A") +
                             Device::productName() + "%7C" + Device::productVersion() + "%7C" +
                             Device::platformName() + "&body=");
    // A space must become %20, not "+", and a real plus sign is escaped as %2B, so the two stay
    // distinct.
    EXPECT_EQ(RatingDialog::MyEscapeURL("a b+c"), "a%20b%2Bc");
    E("/Rating").RequireComponent<RatingDialog>().eventHandler("maybe");  // nothing
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(Menus, ExitDialogOpensTheLinkOfThePromotionItShows) {
    StartMenu();
    // The consent prompt covers the menu's buttons, so it has to be answered before Exit can be
    // tapped.
    Tap("/UI/Consent/Panel/No");
    Tap("/UI/Exit");
    EXPECT_TRUE(Active("/UI/ExitDialog"));
    auto& dialog = E("/UI/ExitDialog").RequireComponent<ExitDialog>();
    // `random` is the index of the promotion shown; both bounds are asserted because it indexes
    // adsArray below.
    ASSERT_GE(dialog.random, 0);
    ASSERT_LT(dialog.random, static_cast<int>(dialog.adsArray.size()));
    Tap("/UI/ExitDialog/AdsImage");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], dialog.adsArray.at(static_cast<size_t>(dialog.random))._url);
}

TEST(StarRatingTest, LightsTheFirstStarsOfTheRating) {
    struct Case {
        int images, rating, lit;
    };
    // Ratings outside the row are clamped: -1 lights none, and 7 on three images lights three.
    const Case cases[] = {{3, 2, 2}, {3, 0, 0}, {3, -1, 0}, {3, 3, 3}, {3, 7, 3}, {1, 1, 1}};
    for (const auto& c : cases) {
        test::TestWorld t;
        Entity& row = t.Create("Stars");
        std::vector<Image*> images;
        for (int i = 0; i < c.images; ++i) images.push_back(&t.Create("Star", &row).AddComponent<Image>());
        auto& stars = row.AddComponent<StarRating>();
        stars.NoStar = "off";
        stars.Star = "on";
        for (Image* image : images) stars.Stars.emplace_back(image);
        t.Step(0.02);
        stars.SetRating(c.rating);
        int lit = 0;
        for (Image* image : images) lit += image->sprite == "on";
        EXPECT_EQ(lit, c.lit) << c.images << " images, rating " << c.rating;
    }
}

}  // namespace
