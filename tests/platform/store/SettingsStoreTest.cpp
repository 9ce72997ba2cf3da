/*
 * Checks that the settings store keeps its values across saves and reloads, and that damaged
 * files, failing disks and killed writers cost neither the game nor the data already saved. Most
 * tests prepare a file, open a SettingsStore on it and compare values, folder entries and captured
 * warnings. Where a process may die or has to be limited, the store runs in a forked child and the
 * parent judges what is left on disk. Saves made for those checks tie a counter, its double and a
 * derived text together, so CompleteSave can tell a whole file from a torn one.
 */
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"

namespace ib {
namespace {
namespace fs = std::filesystem;

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened gives an empty
// string, just as an empty file does.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Folder iteration has no fixed order, so the names are sorted to make lists comparable. It throws
// when the folder does not exist.
std::vector<std::string> Entries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so the string must be writable, and only after the
        // call does it hold the real folder name.
        std::string pattern = (fs::temp_directory_path() / "ib-store-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        file_ = dir_ / "settings.json";
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    fs::path file_;
};

TEST_F(SettingsStoreTest, ValuesSurviveFlushAndReload) {
    // The two extremes would lose digits if they ever passed through a double: 9223372036854775807
    // has no exact double. The escaped and non-ASCII texts, the empty text and the empty key test
    // how strings are written.
    const std::map<std::string, SettingsStore::Value> values = {
        {"level", int64_t{3}},
        {"offset", int64_t{-17}},
        {"lowest", std::numeric_limits<int64_t>::min()},
        {"highest", std::numeric_limits<int64_t>::max()},
        {"name", std::string("Ironback")},
        {"blank", std::string()},
        {"escaped", std::string("say \"hi\"\\\n\ttab")},
        {"unicode", std::string("Größe \u2713")},
        {"digits", std::string("42")},  // a text that looks like a number stays a text
        {"", int64_t{7}},
    };
    const fs::path file = dir_ / "nested" / "deeper" / "settings.json";  // folders made on flush
    SettingsStore store(file);
    for (const auto& [key, value] : values) {
        if (const auto* i = std::get_if<int64_t>(&value))
            store.SetInt(key, *i);
        else
            store.SetText(key, std::get<std::string>(value));
    }
    ASSERT_TRUE(store.Flush());

    // Comparing the whole map checks the kind of each value as well as its content, so a text "42"
    // that came back as the integer 42 would fail.
    EXPECT_EQ(SettingsStore(file).values(), values);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask 07777 covers the special bits as well as the permission bits, so the mode must be
    // exactly read and write for the owner and nothing else.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(Entries(file.parent_path()), std::vector<std::string>{"settings.json"});  // no temp left

    // Other tools read this file: ints are JSON integers, texts JSON strings.
    const auto doc = nlohmann::json::parse(ReadFile(file));
    EXPECT_EQ(doc.at("level"), nlohmann::json(3));
    EXPECT_TRUE(doc.at("level").is_number_integer());
    EXPECT_EQ(doc.at("digits"), nlohmann::json("42"));
}

// Integers and texts share one set of keys. Asking for a key as the wrong kind counts as not
// finding it: "count" holds 5, so reading it as a text gives "dflt" with no conversion to "5".
TEST_F(SettingsStoreTest, ReadsGiveDefaultsForMissingKeysAndTheOtherKind) {
    SettingsStore store;
    store.SetInt("count", 5);
    store.SetText("title", "t");
    store.SetInt("switched", 1);
    store.SetText("switched", "now a text");  // a later set of the other kind replaces the value

    struct Case {
        std::string key;
        int64_t wantInt;
        std::string wantText;
    };
    for (const Case& c : std::vector<Case>{{"missing", 42, "dflt"},
                                           {"count", 5, "dflt"},
                                           {"title", 42, "t"},
                                           {"switched", 42, "now a text"}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.GetInt(c.key, 42), c.wantInt);
        EXPECT_EQ(store.GetText(c.key, "dflt"), c.wantText);
    }
    EXPECT_FALSE(store.HasKey("missing"));
    EXPECT_TRUE(store.HasKey("title"));
}

TEST_F(SettingsStoreTest, DeletionsArePersisted) {
    {
        // The block ends this store before the next one opens the file, so what the second sees
        // can only have come from disk.
        SettingsStore store(file_);
        store.SetInt("keep", 1);
        store.SetInt("drop", 2);
        store.DeleteKey("drop");
        // Deleting a key that is not there must not upset the flush that follows.
        store.DeleteKey("never-there");
        ASSERT_TRUE(store.Flush());
    }
    {
        SettingsStore store(file_);
        EXPECT_FALSE(store.HasKey("drop"));
        EXPECT_EQ(store.GetInt("keep"), 1);
        store.DeleteAll();
        ASSERT_TRUE(store.Flush());
    }
    // Capturing starts after the flush, so only warnings from reloading the emptied file are
    // counted.
    LogCapture cap;
    EXPECT_TRUE(SettingsStore(file_).values().empty());
    EXPECT_EQ(cap.Count(LogLevel::Warn), 0u);  // an emptied store is a valid file, not a corrupt one
}

// A store built without a path has nowhere to write. Its flushes still succeed and are counted,
// which lets code that uses such a store be tested for how often it saves.
TEST_F(SettingsStoreTest, InMemoryStoreCountsFlushesAndWritesNothing) {
    SettingsStore store;
    store.SetInt("level", 2);
    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.flushCount(), 2);
    EXPECT_TRUE(store.file().empty());
    EXPECT_EQ(store.GetInt("level"), 2);
}

TEST_F(SettingsStoreTest, CorruptFileIsSetAsideAndDefaultsApply) {
    struct Case {
        const char* name;
        std::string content;
    };
    // One unusable value condemns the whole file: in "one bad among good" the valid level 3 is
    // dropped along with the 0.5. 9223372036854775808 is one more than the largest 64-bit integer.
    // The 100000 open brackets must end as an ordinary parse failure and not exhaust the stack.
    const std::vector<Case> cases = {
        {"not JSON", "{level: 3"},
        {"trailing garbage", R"({"level": 3} x)"},
        {"JSON array", "[1, 2, 3]"},
        {"bare string", R"("level")"},
        {"float", R"({"level": 1.5})"},
        {"bool", R"({"fullscreen": true})"},
        {"null", R"({"name": null})"},
        {"nested", R"({"video": {"width": 1280}})"},
        {"one bad among good", R"({"level": 3, "scale": 0.5})"},
        {"integer out of range", R"({"level": 9223372036854775808})"},
        {"number beyond a double", R"({"level": 1e400})"},
        {"nested 100000 deep", R"({"level": )" + std::string(100000, '[')},
        {"empty file", ""},
    };
    for (size_t n = 0; n < cases.size(); ++n) {
        const Case& c = cases[n];
        SCOPED_TRACE(c.name);
        // A folder for each case, so the listing below shows only what this case left behind.
        const fs::path dir = dir_ / std::to_string(n);
        const fs::path file = dir / "settings.json";
        WriteFile(file, c.content);

        // The times before and after opening the store bracket the number it puts in the name of
        // the file it sets aside.
        const auto before = std::time(nullptr);
        LogCapture cap;
        SettingsStore store(file);
        const auto after = std::time(nullptr);
        EXPECT_EQ(cap.Count(LogLevel::Warn), 1u);
        EXPECT_TRUE(cap.Contains(file.string()));
        EXPECT_TRUE(cap.Contains("set aside"));
        EXPECT_TRUE(store.values().empty());
        EXPECT_EQ(store.GetInt("level", 9), 9);

        const auto names = Entries(dir);
        // Exactly one entry means the file was renamed: nothing remains under the old name and no
        // second copy exists.
        ASSERT_EQ(names.size(), 1u);
        const std::string prefix = "settings.json.corrupt-";
        ASSERT_EQ(names[0].rfind(prefix, 0), 0u) << names[0];
        const auto stamp = std::stoll(names[0].substr(prefix.size()));
        // A second of slack: time() reads a coarse clock that lags the precise one.
        EXPECT_GE(stamp, before - 1);
        EXPECT_LE(stamp, after + 1);
        EXPECT_EQ(ReadFile(dir / names[0]), c.content);  // moved, not rewritten

        // With the damaged file out of the way, the same path must work again, and the new file
        // must load without a warning.
        store.SetInt("level", 4);
        ASSERT_TRUE(store.Flush());
        LogCapture reloadCap;
        EXPECT_EQ(SettingsStore(file).GetInt("level"), 4);
        EXPECT_EQ(reloadCap.Count(LogLevel::Warn), 0u);
    }
}

// Everything the crashing writer stores is derived from i, so a reader can tell a torn state.
std::string TextFor(int64_t i) {
    std::string text = std::to_string(i) + ":";
    text.resize(static_cast<size_t>(i % 50) + 100, static_cast<char>('a' + i % 26));
    return text;
}

// The writer of the crash test: saves forever from where the file left off and, once each save is
// complete, reports its number through `report` before it starts the next.
[[noreturn]] void SaveForever(const fs::path& file, int report) {
    SettingsStore store(file);
    // Reading the counter back makes each new writer continue the numbering, so the parent can
    // follow one sequence across all the kills.
    for (int64_t i = store.GetInt("counter") + 1;; ++i) {
        store.SetInt("counter", i);
        store.SetInt("double", 2 * i);
        store.SetText("text", TextFor(i));
        if (!store.Flush()) ::_exit(3);  // the parent sees a plain exit instead of its SIGKILL
        // A write this small goes into a pipe whole or not at all, so the parent never reads half
        // a number. It comes after the flush, so a number in the pipe always stands for a finished
        // save.
        if (::write(report, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(4);
    }
}

// The number of the one complete save `file` holds, or nothing when it is torn (read apart from the
// store, which would set a torn file aside).
std::optional<int64_t> CompleteSave(const fs::path& file) {
    // With exceptions turned off, broken JSON gives a value that is not an object, and the next
    // test turns it away.
    const nlohmann::json doc = nlohmann::json::parse(ReadFile(file), nullptr, false);
    // Exactly three entries are demanded, so a file with something missing or added does not count
    // as complete.
    if (!doc.is_object() || doc.size() != 3 || !doc.contains("counter") ||
        !doc["counter"].is_number_integer())
        return std::nullopt;
    const int64_t i = doc["counter"].get<int64_t>();
    // A missing "double" reads as 0, which cannot match for saves numbered from 1.
    if (doc.value("double", int64_t{0}) != 2 * i || doc.value("text", std::string()) != TextFor(i))
        return std::nullopt;
    return i;
}

TEST_F(SettingsStoreTest, AKilledWriterNeverTearsTheFileNorLosesACompletedSave) {
    // The fixed seed repeats the same pauses on each run, though where in a save the kill lands
    // still depends on scheduling.
    std::mt19937 rng(20261222);
    std::uniform_int_distribution<int> pauseUs(0, 6000);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int kills = 0, torn = 0, lost = 0;
    int64_t reported = 0;  // the last save a writer said was complete
    // The loop ends at 400 kills or after 20 seconds, whichever comes first. On a slow machine
    // fewer rounds are accepted, down to the minimum of 100 checked at the end.
    while (kills < 400 && std::chrono::steady_clock::now() < deadline) {
        SCOPED_TRACE("kill " + std::to_string(kills + 1));
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(report[0]);
            // Does not return, so the child never runs on into the rest of the test or the test
            // runner.
            SaveForever(file_, report[1]);
        }
        ::close(report[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(pauseUs(rng)));
        // The results of kill and waitpid are kept and checked only afterwards, so a failed
        // assertion cannot leave the child unreaped.
        const int killed = ::kill(child, SIGKILL);
        int status = 0;
        const pid_t waited = ::waitpid(child, &status, 0);
        ASSERT_EQ(killed, 0);
        ASSERT_EQ(waited, child);
        // A writer that left by itself, with code 3 for a failed flush or 4 for a failed report,
        // shows up here because it was not ended by SIGKILL.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer failed, status " << status;
        ++kills;
        // Reads until the pipe reports its end, which it does because the parent has closed its
        // own write end and the child is dead. The last number read stands; if this writer
        // reported nothing, the number from the rounds before is kept.
        for (int64_t i = 0; ::read(report[0], &i, sizeof i) == static_cast<ssize_t>(sizeof i);) reported = i;
        ::close(report[0]);

        // No file is normal as long as no save has completed, since the kill may come before the
        // first one lands. Once a save was reported, its absence counts as lost.
        if (!fs::exists(file_)) {
            lost += reported > 0;
            continue;
        }
        const std::optional<int64_t> save = CompleteSave(file_);
        if (!save) {
            ++torn;
            ADD_FAILURE() << "torn file:\n" << ReadFile(file_);
            fs::remove(file_);  // the next writer starts over
            reported = 0;
            continue;
        }
        // The kill may land between a save and its report, so the file may be one ahead.
        if (*save != reported && *save != reported + 1) {
            ++lost;
            ADD_FAILURE() << "the file holds save " << *save << " after save " << reported << " was complete";
        }
        // The file's own number is carried on, not the reported one, because the next writer
        // resumes from what the file holds.
        reported = *save;
    }
    std::cout << "Settings crash test: " << kills << " kills, " << reported << " saves completed, " << torn
              << " torn files, " << lost << " lost saves\n";
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(lost, 0);
    EXPECT_GT(reported, 0) << "no save ever completed, so nothing was checked";
    EXPECT_GE(kills, 100) << "too few kills in the time given";
    // Each writer opens the file its killed predecessor left. A set-aside file here would mean one
    // of them found it damaged.
    for (const auto& name : Entries(dir_)) EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << name;
}

// Makes `dir` read-only for this process alone. Root writes whatever the permissions say, so there
// it takes a read-only bind mount in a mount namespace of its own; "" when done, else why not.
std::string MakeReadOnly(const fs::path& dir) {
    if (::geteuid() != 0) {
        // Read and execute still allow the folder to be listed and entered, but no file can be
        // created or renamed in it.
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
        return "";
    }
    // The order matters. A separate mount namespace comes first, then propagation is switched off
    // so the mounts stay inside it. The folder is bound onto itself to become a mount point, and
    // only then can it be remounted read-only without touching the file system around it.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        ::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        return "running as root, which ignores permissions, and no read-only bind mount can be made here (" +
               std::generic_category().message(errno) + ")";
    return "";
}

TEST_F(SettingsStoreTest, ASaveThatCannotBeWrittenKeepsTheOldData) {
    struct Case {
        const char* name;
        std::function<std::string(const fs::path& dir)> block;  // in the writer: "" once saves cannot land
    };
    const Case cases[] = {
        {"disk full (a file-size limit)",
         [](const fs::path&) {
             // The limit is 64 bytes, and the text of save 2 alone is 102 characters, so no
             // complete file fits. Going past such a limit raises a signal that ends the process
             // by default, which the parent's exit check would notice.
             rlimit limit{64, 64};
             return ::setrlimit(RLIMIT_FSIZE, &limit) == 0 ? std::string()
                                                           : std::string("no file-size limit");
         }},
        {"a read-only folder", MakeReadOnly},
    };
    // Exit codes are the child's only verdict, so "could not set up the obstacle" has its own and
    // is not mistaken for a save that failed as it should.
    constexpr int kSaveFailed = 0, kSaved = 1, kCannotBlock = 2;
    for (size_t n = 0; n < std::size(cases); ++n) {
        const Case& c = cases[n];
        SCOPED_TRACE(c.name);
        const fs::path dir = dir_ / std::to_string(n);
        const fs::path file = dir / "settings.json";
        {
            // A complete save 1 is put in place before the obstacle, so there is old data to lose.
            SettingsStore old(file);
            old.SetInt("counter", 1);
            old.SetInt("double", 2);
            old.SetText("text", TextFor(1));
            ASSERT_TRUE(old.Flush());
        }
        const std::string before = ReadFile(file);
        const auto entries = Entries(dir);
        int why[2];
        ASSERT_EQ(::pipe(why), 0);
        // The obstacle is set up in the child, so the file-size limit and the private mount end
        // with it and do not reach the later cases.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(why[0]);
            // The child's memory is not shared with the parent, so the reason goes through the
            // pipe.
            if (std::string reason = c.block(dir); !reason.empty()) {
                (void)!::write(why[1], reason.data(), reason.size());
                ::_exit(kCannotBlock);
            }
            SettingsStore store(file);
            store.SetInt("counter", 2);
            store.SetInt("double", 4);
            store.SetText("text", TextFor(2));
            // Flushes twice, because a first failure must not make a second attempt succeed or
            // leave something half-done behind.
            const bool first = store.Flush(), second = store.Flush();
            ::_exit(first || second ? kSaved : kSaveFailed);
        }
        ::close(why[1]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        std::string reason;
        char buf[256];
        for (ssize_t got; (got = ::read(why[0], buf, sizeof buf)) > 0;)
            reason.append(buf, static_cast<size_t>(got));
        ::close(why[0]);
        // Changed permissions live on disk and outlast the child. The owner gets them back here so
        // that the folder can be removed in the end.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        // Some systems do not allow the obstacle to be made. The case is then reported as not
        // checked, which is neither a pass nor a failure.
        if (WEXITSTATUS(status) == kCannotBlock) {
            std::cout << "Not checked here: \"" << c.name << "\" (" << reason << ")\n";
            continue;
        }
        EXPECT_EQ(WEXITSTATUS(status), kSaveFailed) << "the save must fail";
        EXPECT_EQ(ReadFile(file), before) << "the old save stays as it was";
        // The file must still be whole and must be save 1, not a mix of 1 and 2.
        EXPECT_EQ(CompleteSave(file), 1);
        EXPECT_EQ(Entries(dir), entries) << "no temporary file left behind";
    }
}

TEST_F(SettingsStoreTest, FailedFlushWarnsAndKeepsValues) {
    // A regular file stands where the settings folder should be, so the path cannot be created,
    // whoever runs the test. That makes it a failure which also works for root, unlike
    // permissions.
    const fs::path blocker = dir_ / "blocker";
    WriteFile(blocker, "a file, not a folder");
    const fs::path file = blocker / "settings.json";

    LogCapture cap;
    SettingsStore store(file);
    EXPECT_EQ(cap.Count(LogLevel::Warn), 0u);  // nothing there to load is a first run
    store.SetInt("level", 5);
    store.SetText("name", "x");
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(cap.Count(LogLevel::Warn), 1u);
    EXPECT_TRUE(cap.Contains(file.string()));
    EXPECT_TRUE(cap.Contains(std::generic_category().message(ENOTDIR)));
    // The count covers attempts, so a failed flush raises it too.
    EXPECT_EQ(store.flushCount(), 1);
    EXPECT_EQ(store.GetInt("level"), 5);
    EXPECT_EQ(store.GetText("name"), "x");
    EXPECT_EQ(ReadFile(blocker), "a file, not a folder");
}

// A file that exists but cannot be read may hold good data, so it is treated differently from a
// damaged one: it is not moved aside, and this store stops saving altogether so that it cannot
// overwrite it.
TEST_F(SettingsStoreTest, AFileThatCannotBeReadIsKeptAndNotOverwritten) {
    struct Case {
        const char* name;
        bool needsPermissions;  // root reads any file, so a mode of 0 stops nothing there
        std::function<void(const fs::path&)> make;
    };
    // Opening a FIFO for reading normally waits until someone writes to it, so a store that simply
    // opened the path would hang this test. A link to nothing is refused as well, although the
    // file behind it is merely absent.
    const Case cases[] = {
        {"no read permission", true,
         [](const fs::path& f) {
             WriteFile(f, R"({"level": 7})");
             fs::permissions(f, fs::perms::none);
         }},
        {"a folder in its place", false, [](const fs::path& f) { fs::create_directories(f / "inside"); }},
        {"a FIFO in its place", false, [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
        {"a link to nothing", false, [](const fs::path& f) { fs::create_symlink("nowhere.json", f); }},
    };
    for (size_t n = 0; n < std::size(cases); ++n) {
        const Case& c = cases[n];
        SCOPED_TRACE(c.name);
        if (c.needsPermissions && ::geteuid() == 0) {
            std::cout << "Not checked here: \"" << c.name << "\" (running as root, which reads any file)\n";
            continue;
        }
        const fs::path file = dir_ / std::to_string(n) / "settings.json";
        fs::create_directories(file.parent_path());
        c.make(file);
        const auto before = Entries(file.parent_path());
        LogCapture cap;
        SettingsStore store(file);
        EXPECT_EQ(cap.Count(LogLevel::Warn), 1u);
        EXPECT_TRUE(cap.Contains(file.string()));
        EXPECT_TRUE(cap.Contains("not saved"));
        EXPECT_FALSE(store.saving());
        store.SetInt("level", 1);
        EXPECT_FALSE(store.Flush());
        EXPECT_FALSE(store.Flush());
        // The one warning was given when the store was opened, so the two refused flushes add
        // none.
        EXPECT_EQ(cap.Count(LogLevel::Warn), 1u) << "said once, not once per save";
        EXPECT_EQ(Entries(file.parent_path()), before) << "kept as it was, nothing set aside or written";
        std::error_code ec;  // so the folder can be removed after
        if (c.needsPermissions) fs::permissions(file, fs::perms::owner_all, fs::perm_options::add, ec);
    }
}

// A save that put its new file in place of file_ itself would replace the link and leave the real
// file with the old level. The new value must therefore show up when the target is opened
// directly.
TEST_F(SettingsStoreTest, ALinkedFileIsFollowedAndTheLinkStays) {
    const fs::path real = dir_ / "real" / "mine.json";
    WriteFile(real, R"({"level": 3})");
    fs::create_symlink(real, file_);
    SettingsStore store(file_);
    EXPECT_EQ(store.GetInt("level"), 3);
    store.SetInt("level", 4);
    ASSERT_TRUE(store.Flush());
    EXPECT_TRUE(fs::is_symlink(file_));
    EXPECT_EQ(SettingsStore(real).GetInt("level"), 4);
}

// The part after "tmp-" decides. A number that belongs to no running process marks a leftover and
// is removed, a running process may still be writing its own file, and a suffix that is not a
// number is not taken for a temporary at all. Opening the store is enough; no flush is needed.
TEST_F(SettingsStoreTest, LeftoverTemporariesOfGoneProcessesAreRemovedAtStart) {
    WriteFile(dir_ / "settings.json.tmp-999999999", "{");  // beyond any pid the system hands out
    WriteFile(dir_ / "settings.json.tmp-1", "{");          // init's: a live process may be saving
    WriteFile(dir_ / "settings.json.tmp-notes", "mine");
    SettingsStore store(file_);
    EXPECT_EQ(Entries(dir_), (std::vector<std::string>{"settings.json.tmp-1", "settings.json.tmp-notes"}));
}

TEST_F(SettingsStoreTest, AFileOverAMegabyteIsRefused) {
    // The text alone is as long as the limit, and the JSON around it adds 12 bytes. It is valid
    // JSON, so size is the only reason to refuse it.
    WriteFile(file_, R"({"name": ")" + std::string(SettingsStore::kMaxFileBytes, 'x') + "\"}");
    LogCapture cap;
    SettingsStore store(file_);
    EXPECT_TRUE(store.values().empty());
    EXPECT_EQ(cap.Count(LogLevel::Warn), 1u);
    EXPECT_TRUE(cap.Contains("larger than 1 MB"));
}

// A value outside the asked range gives the default and is not clamped: 1 << 40 is 1099511627776,
// far beyond 32 bits, and the result is 1, not the largest int. The stored value is untouched, so
// -5, refused for 0..1000000, is still returned for -10..10.
TEST_F(SettingsStoreTest, ValuesOutOfRangeForANarrowerFieldGiveTheDefault) {
    SettingsStore store;
    store.SetInt("level", int64_t{1} << 40);
    store.SetInt("coins", -5);
    EXPECT_EQ(
        store.GetInt("level", 1, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()),
        1);
    EXPECT_EQ(store.GetInt("coins", 0, 0, 1000000), 0);
    EXPECT_EQ(store.GetInt("coins", 0, -10, 10), -5);
}

TEST_F(SettingsStoreTest, AFileSizeLimitFailsTheSaveInsteadOfKillingTheGame) {
    WriteFile(file_, R"({"level": 2})");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The limit is set in the child only; the parent goes on to read the file and run the
        // other tests without it.
        rlimit limit{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        SettingsStore store(file_);
        // 1000 characters are far more than the 64 bytes allowed, so the write is bound to hit the
        // limit.
        store.SetText("name", std::string(1000, 'x'));
        bool first = store.Flush(), second = store.Flush();
        ::_exit(!first && !second ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a save past the limit must fail";
    EXPECT_EQ(SettingsStore(file_).GetInt("level"), 2) << "the old file stays";
}

TEST_F(SettingsStoreTest, ARepeatedFailureWarnsOnce) {
    const fs::path blocker = dir_ / "blocker";
    WriteFile(blocker, "a file, not a folder");
    LogCapture cap;
    SettingsStore store(blocker / "settings.json");
    // No value was ever set, yet each flush still tries to write and fails. The same failure
    // repeated is reported once.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(store.Flush());
    EXPECT_EQ(cap.Count(LogLevel::Warn), 1u);
}

// Sets or clears an environment variable for one scope.
class EnvGuard {
public:
    EnvGuard(const char* name, const char* value) : name_(name) {
        // The old value is copied, because the pointer from getenv may no longer be valid after
        // the variable is changed. A variable that was not set leaves old_ empty, which is
        // different from one set to an empty text.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvGuard() {
        // Restores exactly what was found, so a variable that did not exist before is removed
        // again.
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // A copy would restore the variable a second time, possibly after someone else had changed it.
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the guard; the callers pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(SettingsStoreTest, DefaultFileFollowsXdgDataHome) {
    struct Case {
        const char* xdg;
        const char* want;
    };
    // An empty XDG_DATA_HOME counts as unset, so the second and third case expect the same path
    // below HOME.
    for (const Case& c : std::vector<Case>{{"/srv/data", "/srv/data/ironback/settings.json"},
                                           {"", "/home/player/.local/share/ironback/settings.json"},
                                           {nullptr, "/home/player/.local/share/ironback/settings.json"}}) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        // Both guards live for one pass of the loop, so each case starts from the real
        // environment.
        EnvGuard home("HOME", "/home/player");
        EnvGuard xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(SettingsStore::DefaultFile(), fs::path(c.want));
    }
}

}  // namespace
}  // namespace ib
