/*
 * Logs events through Analytics and reads them back twice, from the list in memory and from the
 * JSON-lines file that it appends to. The fixture gives a test its own folder under the temporary
 * directory, and wipes it before and after the run. Injected clocks make the recorded times exact,
 * while EnvOverride steers the environment variables from which the default path is built. Further
 * tests block the file, leave the path empty or make the clock throw, because logging must not
 * disturb the game in these cases.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/packages/analytics/Analytics.h"

namespace fs = std::filesystem;

namespace ib {
namespace {

// A fresh folder per test, removed afterwards.
class AnalyticsTest : public ::testing::Test {
protected:
    // The process id keeps two runs of the program apart, and the test name keeps tests within a
    // run apart.
    fs::path dir =
        fs::temp_directory_path() / ("ib-analytics-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Only removes the folder and does not create it: some tests depend on it being absent at the
    // start.
    void SetUp() override { fs::remove_all(dir); }
    void TearDown() override { fs::remove_all(dir); }

    // A file that cannot be opened gives an empty list, and a final newline adds no extra entry.
    static std::vector<std::string> Lines(const fs::path& file) {
        std::vector<std::string> lines;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

// Sets or clears an environment variable for one scope.
class EnvOverride {
public:
    // The old value is copied because setenv may invalidate the pointer from getenv. The name is
    // kept as a bare pointer, so it must outlive this object; string literals do.
    EnvOverride(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // A variable that was unset before is unset again, not left empty, since code can tell the two
    // apart.
    ~EnvOverride() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(AnalyticsTest, AppendsOneJsonLinePerEventAndKeepsThemInMemory) {
    const fs::path file = dir / "deep" / "state" / "analytics.jsonl";  // folders do not exist yet
    // Quotes, a line break, a backslash, a tab and a control byte: characters that JSON requires
    // to be escaped inside a string.
    const std::string awkward = "Said \"hi\"\nthen left\\ \t\x01";
    int64_t now = 1700000000;
    {
        Analytics analytics(file);
        // Reading the clock advances it, so the three events get 1700000000, 1700000001 and
        // 1700000002 only if it is read once per event.
        analytics.SetClock([&] { return now++; });
        analytics.LogDesignEvent("LevelWon", 3);
        analytics.LogDesignEvent(awkward);
        analytics.LogDesignEvent("Stars", 2.5);

        ASSERT_EQ(analytics.events().size(), 3u);
        EXPECT_EQ(analytics.events()[1].name, awkward);
        EXPECT_EQ(analytics.events()[1].time, 1700000001);
        EXPECT_FALSE(analytics.events()[1].value.has_value());
        EXPECT_EQ(analytics.events()[2].value, 2.5);
    }
    {
        Analytics later(file);  // appends; never truncates what earlier runs wrote
        later.SetClock([] { return int64_t{1800000000}; });
        later.LogDesignEvent("Quit");
    }

    const std::vector<std::string> lines = Lines(file);
    ASSERT_EQ(lines.size(), 4u);  // the newline in the name is escaped, not a line break
    // The raw string looks for the escaped form, a backslash followed by n, as it stands in the
    // file.
    EXPECT_NE(lines[1].find(R"(\"hi\"\n)"), std::string::npos) << lines[1];

    struct Expected {
        std::string name;
        int64_t time;
        std::optional<double> value;
    };
    const Expected expected[] = {{"LevelWon", 1700000000, 3},
                                 {awkward, 1700000001, {}},
                                 {"Stars", 1700000002, 2.5},
                                 {"Quit", 1800000000, {}}};
    for (size_t i = 0; i < lines.size(); ++i) {
        const nlohmann::json j = nlohmann::json::parse(lines[i]);
        EXPECT_EQ(j.at("event").get<std::string>(), expected[i].name) << i;
        EXPECT_EQ(j.at("time").get<int64_t>(), expected[i].time) << i;
        // An event without a value must leave the key out, not write null or 0.
        if (expected[i].value)
            EXPECT_EQ(j.at("value").get<double>(), *expected[i].value) << i;
        else
            EXPECT_FALSE(j.contains("value")) << i;
    }
}

TEST_F(AnalyticsTest, AWriteFailureWarnsOnceAndKeepsEventsInMemory) {
    fs::create_directories(dir);
    // A plain file in the place of a parent folder makes the write fail whatever rights the user
    // running the test has.
    std::ofstream(dir / "blocker") << "a file where a folder should be";
    LogCapture log;
    Analytics analytics(dir / "blocker" / "analytics.jsonl");
    EXPECT_NO_THROW(analytics.LogDesignEvent("A"));
    EXPECT_NO_THROW(analytics.LogDesignEvent("B", 1));
    EXPECT_EQ(analytics.events().size(), 2u);
    EXPECT_EQ(log.Count(LogLevel::Warn), 1u);

    // A new path makes writing work again, but A and B are not written late: the file gets one
    // line while memory holds three events.
    analytics.SetFile(dir / "ok.jsonl");
    analytics.LogDesignEvent("C");
    EXPECT_EQ(Lines(dir / "ok.jsonl").size(), 1u);
    EXPECT_EQ(analytics.events().size(), 3u);
    EXPECT_EQ(log.Count(LogLevel::Warn), 1u);
}

TEST_F(AnalyticsTest, MemoryOnlyModeWritesNothing) {
    // If an empty path fell back to the default file, that file would land in this folder and the
    // existence check would fail.
    const EnvOverride state("XDG_STATE_HOME", dir.c_str());
    Analytics analytics{fs::path{}};
    analytics.LogDesignEvent("Menu");
    EXPECT_EQ(analytics.events().size(), 1u);
    EXPECT_FALSE(fs::exists(dir));
    analytics.ClearEvents();
    EXPECT_TRUE(analytics.events().empty());
}

TEST_F(AnalyticsTest, DefaultFileIsInTheUsersStateFolder) {
    {
        const EnvOverride state("XDG_STATE_HOME", "/tmp/xdg-state");
        EXPECT_EQ(Analytics::DefaultFile(), fs::path("/tmp/xdg-state/ironback/analytics.jsonl"));
    }
    const EnvOverride state("XDG_STATE_HOME", "");  // set but empty counts as unset
    const EnvOverride home("HOME", "/home/player");
    EXPECT_EQ(Analytics::DefaultFile(), fs::path("/home/player/.local/state/ironback/analytics.jsonl"));
}

TEST_F(AnalyticsTest, AThrowingClockNeverEscapes) {
    Analytics analytics{fs::path{}};
    analytics.SetClock([]() -> int64_t { throw std::runtime_error("clock broke"); });
    EXPECT_NO_THROW(analytics.LogDesignEvent("Tick"));
    // A null clock must fall back to real time. Reading back() makes the check hold whether or not
    // the Tick event was kept.
    analytics.SetClock(nullptr);
    analytics.LogDesignEvent("Tock");
    ASSERT_FALSE(analytics.events().empty());
    EXPECT_GT(analytics.events().back().time, 1600000000);
}

}  // namespace
}  // namespace ib
