/*
 * Checks which links the device layer hands to the desktop, how URL text is escaped, and the quit
 * request, time scale and product details. Some link tests replace the opener with a recorder;
 * others run the real one against small scripts placed on PATH. The opener, the list of opened
 * links, the quit request and PATH are shared by the whole process, so what one test leaves behind
 * can reach the next.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"

using namespace ib;

namespace {

struct RecordingOpener {
    std::vector<std::vector<std::string>> calls;
    RecordingOpener() {
        // The lambda holds this, so the recorder must stay at one address while its opener is
        // installed; the destructor uninstalls it before the calls vector goes.
        Device::SetOpener([this](const std::vector<std::string>& argv) { calls.push_back(argv); });
        Device::ClearOpenedLinks();
    }
    ~RecordingOpener() { Device::SetOpener(nullptr); }
};

TEST(OpenURL, WebAndMailLinksReachTheOpenerAsOneArgumentUnchanged) {
    const char* accepted[] = {
        "https://example.com/support?game=ironback&v=0.1",
        "http://example.com",
        "HTTPS://EXAMPLE.COM/Path",
        "mailto:support@example.com?subject=Ironback%20help&body=Hi+there",
        "https://x.y/$(reboot)",  // only a shell would run that; as one argument it is just text
        "https://x.y/a;b&c='d'*!",
    };
    for (const char* url : accepted) {
        RecordingOpener rec;
        LogCapture log;
        EXPECT_TRUE(Device::OpenURL(url)) << url;
        ASSERT_EQ(rec.calls.size(), 1u) << url;
        EXPECT_EQ(rec.calls[0], (std::vector<std::string>{"xdg-open", url}));
        EXPECT_EQ(Device::openedLinks(), std::vector<std::string>{url});
        EXPECT_EQ(log.Count(LogLevel::Warn), 0u);
    }
}

TEST(OpenURL, EverythingElseIsRefusedWithOneWarning) {
    const char* refused[] = {
        "",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "ftp://example.com",
        "https://",
        "mailto:",
        "example.com",
        " https://example.com",
        "-https://example.com",
        "https://x.y/a;rm -rf ~",
        "https://x.y/`reboot`",
        "https://x.y/a\nb",
        "https://x.y/a\tb",
        "https://x.y/\"quoted\"",
        "https://x.y/a|b\\c",
        "https://x.y/caf\xc3\xa9",
    };
    for (const char* url : refused) {
        RecordingOpener rec;
        LogCapture log;
        EXPECT_FALSE(Device::OpenURL(url)) << url;
        EXPECT_TRUE(rec.calls.empty()) << url;
        EXPECT_TRUE(Device::openedLinks().empty()) << url;
        EXPECT_EQ(log.Count(LogLevel::Warn), 1u) << url;
    }
    RecordingOpener rec;
    LogCapture log;
    // The length is given because a plain literal would end at the NUL and leave a link with
    // nothing to refuse; 12 characters, the NUL and two more make 15.
    EXPECT_FALSE(Device::OpenURL(std::string("https://x.y/\0rm", 15)));  // an embedded NUL
    EXPECT_EQ(log.Count(LogLevel::Warn), 1u);
}

// The real opener, with a stand-in xdg-open on PATH that records its arguments one per line.
TEST(OpenURL, DesktopOpenerGetsTheLinkAsItsOnlyArgumentWithoutAShell) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("ib-open-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path out = dir / "args.txt", marker = dir / "PWNED";
    {
        std::ofstream script(dir / "xdg-open");
        // The script writes the argument count and then each argument to a .tmp file and renames
        // it at the end, so args.txt is never seen half written by the wait loop below.
        script << "#!/bin/sh\necho \"$#\" > '" << out.string()
               << ".tmp'\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << out.string()
               << ".tmp'; done\nmv '" << out.string() << ".tmp' '" << out.string() << "'\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    // Copied into a string because a later setenv may invalidate the pointer getenv returned.
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);

    // $IFS: a shell would split it into a space; the link itself may not hold one.
    const std::string url = "https://x.y/?q=$(touch$IFS" + marker.string() + ")&b=c;d";
    // A null opener selects the built-in one, which finds xdg-open through PATH, hence the
    // directory put in front.
    Device::SetOpener(nullptr);
    EXPECT_TRUE(Device::OpenURL(url));
    // The script may finish after OpenURL returns, so the wait polls for up to 500 * 10 ms = 5 s.
    for (int i = 0; i < 500 && !fs::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::setenv("PATH", oldPath.c_str(), 1);

    std::ifstream in(out);
    std::string count, arg;
    std::getline(in, count);
    std::getline(in, arg);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(arg, url);
    EXPECT_FALSE(fs::exists(marker));
    fs::remove_all(dir);
}

TEST(OpenURL, ALinkTheDesktopOpenerCannotGetIsReportedAsNotOpened) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("ib-noopen-" + std::to_string(::getpid()));
    fs::create_directories(dir / "with" / "opener");
    fs::create_directories(dir / "without");
    std::ofstream(dir / "with" / "opener" / "xdg-open") << "#!/bin/sh\nexit 0\n";
    fs::permissions(dir / "with" / "opener" / "xdg-open", fs::perms::owner_all);
    struct Case {
        const char* name;
        fs::path path;
        std::string url;
        const char* reason;
    };
    // The first case has a working opener, so only the link's length can fail: 200,012 characters
    // against a limit of 131,072. The second searches an empty directory. PATH holds nothing else,
    // so a real xdg-open cannot step in.
    const Case cases[] = {
        // One argument may hold at most 128 KiB on Linux: past it the system refuses (E2BIG).
        {"link too long for the system", dir / "with" / "opener", "https://x.y/" + std::string(200000, 'a'),
         std::strerror(E2BIG)},
        {"no opener installed", dir / "without", "https://x.y/", std::strerror(ENOENT)},
    };
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    Device::SetOpener(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No recorder is used here, so links left by earlier tests are cleared by hand before the
        // list is checked.
        Device::ClearOpenedLinks();
        ::setenv("PATH", c.path.c_str(), 1);
        LogCapture cap;
        EXPECT_FALSE(Device::OpenURL(c.url));
        ::setenv("PATH", oldPath.c_str(), 1);
        EXPECT_TRUE(Device::openedLinks().empty());
        EXPECT_EQ(cap.Count(LogLevel::Warn), 1u);
        EXPECT_TRUE(cap.Contains(c.reason));
    }
    fs::remove_all(dir);
}

TEST(EscapeURL, KeepsUnreservedTurnsSpacesToPlusAndEscapesEveryOtherByte) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"", ""},
        {"AZaz09-_.~", "AZaz09-_.~"},
        {"hello world", "hello+world"},
        {"a+b", "a%2Bb"},
        {"a&b=c?d#e/f", "a%26b%3Dc%3Fd%23e%2Ff"},
        {"100%", "100%25"},
        {"caf\xc3\xa9", "caf%C3%A9"},
        {"line\nnext\t", "line%0Anext%09"},
        {std::string("a\0b", 3), "a%00b"},
        {"\xff", "%FF"},
    };
    // Escaping works byte by byte, not by character: the two UTF-8 bytes of é give %C3%A9, and a
    // lone 0xFF gives %FF.
    for (const Case& c : cases) EXPECT_EQ(Device::EscapeURL(c.in), c.out) << c.in;
}

TEST(DeviceInfo, NameVersionQuitAndTimeScale) {
#if defined(__linux__) && !defined(__ANDROID__)
    EXPECT_STREQ(Device::platformName(), "Linux");
#endif
    EXPECT_STREQ(Device::productName(), "Ironback");
    EXPECT_NE(std::string(Device::productVersion()).find('.'), std::string::npos);

    EXPECT_FALSE(Device::quitRequested());
    Device::Quit();
    EXPECT_TRUE(Device::quitRequested());
    // The request stays set until cleared and would otherwise be seen by later tests in this
    // process.
    Device::ClearQuitRequest();

    World world;
    // No world is passed: the call acts on the current one, so the world above must exist first.
    Device::SetTimeScale(0.5f);
    EXPECT_EQ(world.clock().timeScale, 0.5f);
    Device::SetTimeScale(-2);
    EXPECT_EQ(world.clock().timeScale, 0.0f);
}

}  // namespace
