/*
 * Answers platform questions fixed at compile time and keeps a little process-wide state behind
 * static functions: the frame rate target, the quit flag, the link opener and the list of opened
 * links. OpenURL passes a link through IsOpenableURL first, then hands it to the installed opener
 * or, without one, to DefaultOpener, and records it last. Of that state only the quit flag is
 * atomic; the rest relies on use from one thread.
 */
#include "platform/device/Device.h"

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/core/World.h"

#if !defined(_WIN32)
#include <spawn.h>
#include <sys/wait.h>

#include <thread>
extern char** environ;
#endif

#ifndef IB_PRODUCT_NAME
#define IB_PRODUCT_NAME "Ironback"
#endif
#ifndef IB_PRODUCT_VERSION
#define IB_PRODUCT_VERSION "0.0.0"
#endif

namespace ib {
namespace {

int g_targetFrameRate = 60;
std::atomic<bool> g_quit{false};
Device::Opener g_opener;
std::vector<std::string> g_opened;

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~';
}

// The characters RFC 3986 lets a URL hold; space, quotes, backticks, backslashes, braces, pipes,
// angle brackets, control and non-ASCII bytes are not among them.
bool UrlChar(unsigned char c) {
    if (Unreserved(c)) return true;
    // strchr also finds the string's terminator, so a NUL byte would count as allowed without the
    // second test.
    return std::strchr(":/?#[]@!$&'()*+,;=%", c) != nullptr && c != '\0';
}

// False when the opener could not be started (missing, or the link too long for the system: E2BIG).
bool DefaultOpener(const std::vector<std::string>& argv) {
#if defined(__ANDROID__) || defined(_WIN32)
    Log::Warn("Device: no link opener on this platform; the app sets one");
    (void)argv;
    return false;
#else
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers borrow from `argv`, which outlives the spawn call; the cast only satisfies the
    // C signature.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    // posix_spawnp returns the error number instead of setting errno, so the message is built from
    // rc.
    if (rc != 0) {
        Log::Warn(std::string("Device: could not start ") + argv[0] + ": " + std::strerror(rc));
        return false;
    }
    // Reap it off the main thread, so no zombie stays behind and the frame never waits.
    std::thread([pid] {
        // A signal can interrupt the wait with EINTR, which would leave the child unreaped, so it
        // is tried again.
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
#endif
}

const char* OpenerProgram() {
#if defined(__APPLE__)
    return "open";
#else
    return "xdg-open";
#endif
}

}  // namespace

// Android compilers define __linux__ too, so Android has to be tested before Linux.
const char* Device::platformName() {
#if defined(__ANDROID__)
    return "Android";
#elif defined(__linux__)
    return "Linux";
#elif defined(_WIN32)
    return "Windows";
#elif defined(__APPLE__)
    return "macOS";
#elif defined(__FreeBSD__)
    return "FreeBSD";
#else
    return "Unknown";
#endif
}

int Device::targetFrameRate() {
    return g_targetFrameRate;
}
void Device::SetTargetFrameRate(int fps) {
    g_targetFrameRate = fps;
}

void Device::SetTimeScale(float scale) {
    if (World* w = World::TryCurrent()) w->SetTimeScale(scale);
}

void Device::Quit() {
    g_quit = true;
}
// Reading does not consume the request; it stays set until ClearQuitRequest.
bool Device::quitRequested() {
    return g_quit;
}
void Device::ClearQuitRequest() {
    g_quit = false;
}

bool Device::IsOpenableURL(std::string_view url) {
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else if (StartsWithNoCase(url, "mailto:"))
        rest = 7;
    else
        return false;
    if (url.size() <= rest) return false;
    for (char c : url)
        if (!UrlChar(static_cast<unsigned char>(c))) return false;
    return true;
}

bool Device::OpenURL(std::string_view url) {
    if (!IsOpenableURL(url)) {
        std::string shown;  // printable, so the warning itself cannot carry control characters
        for (char c : url.substr(0, 200)) {
            auto u = static_cast<unsigned char>(c);
            shown += (u >= 0x20 && u < 0x7f) ? c : '?';
        }
        Log::Warn("Device.OpenURL refused \"" + shown + "\": only http, https and mailto links are opened");
        return false;
    }
    std::vector<std::string> argv{OpenerProgram(), std::string(url)};
    // A custom opener returns nothing, so its link always counts as opened; only the default one
    // can report failure, which leaves the link unrecorded.
    if (g_opener)
        g_opener(argv);
    else if (!DefaultOpener(argv))
        return false;
    g_opened.emplace_back(url);
    return true;
}

void Device::SetOpener(Opener opener) {
    g_opener = std::move(opener);
}
// This refers to the live list, so a later OpenURL or ClearOpenedLinks changes what the caller
// sees; copy it to keep a snapshot.
const std::vector<std::string>& Device::openedLinks() {
    return g_opened;
}
void Device::ClearOpenedLinks() {
    g_opened.clear();
}

const char* Device::productName() {
    return IB_PRODUCT_NAME;
}
const char* Device::productVersion() {
    return IB_PRODUCT_VERSION;
}

std::string Device::EscapeURL(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        // Where char is signed, a byte from 0x80 up would be negative and index outside kHex. As
        // unsigned, 0xE9 splits into 14 and 9 and gives "%E9".
        auto c = static_cast<unsigned char>(ch);
        if (Unreserved(c)) {
            out += ch;
        } else if (c == ' ') {
            // A literal plus takes the branch below and becomes "%2B", so it stays distinct from a
            // space.
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace ib
