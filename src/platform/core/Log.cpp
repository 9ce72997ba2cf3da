/*
 * Sends each log line first to the innermost active capture and then, if its level is high enough,
 * to a coloured stderr logger. The threshold is atomic, while the capture pointer has its own
 * mutex. Captures form a linked stack through previous_, and each one guards its recorded lines
 * with a second mutex.
 */
#include "platform/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>

namespace ib {
namespace {

std::atomic<LogLevel> g_level{LogLevel::Info};
std::mutex g_captureMutex;
LogCapture* g_capture = nullptr;

spdlog::logger& Console() {
    // Created once, on the first line printed, because spdlog refuses a second logger of the same
    // name. Its own level stays at trace so that g_level alone decides what is printed.
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = spdlog::stderr_color_mt("ironback");
        l->set_pattern("[%l] %v");
        l->set_level(spdlog::level::trace);
        return l;
    }();
    return *logger;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Trace:
            return spdlog::level::trace;
        case LogLevel::Debug:
            return spdlog::level::debug;
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warn:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
        case LogLevel::Off:
            return spdlog::level::off;
    }
    return spdlog::level::info;
}

}  // namespace

// Matches exactly, so "Warn" fails, and `out` keeps its old value on failure.
bool ParseLogLevel(std::string_view text, LogLevel& out) {
    for (LogLevel l :
         {LogLevel::Trace, LogLevel::Debug, LogLevel::Info, LogLevel::Warn, LogLevel::Error, LogLevel::Off}) {
        if (text == LogLevelName(l)) {
            out = l;
            return true;
        }
    }
    return false;
}

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Trace:
            return "trace";
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warn:
            return "warn";
        case LogLevel::Error:
            return "error";
        case LogLevel::Off:
            return "off";
    }
    return "info";
}

namespace Log {
void SetLevel(LogLevel level) {
    g_level = level;
}
LogLevel GetLevel() {
    return g_level;
}

void Write(LogLevel level, std::string_view line) {
    if (level == LogLevel::Off) return;
    {
        // Held across Record so that a capture cannot be destroyed on another thread while it is
        // being written to. The lock order is g_captureMutex, then the capture's mutex_.
        std::lock_guard lock(g_captureMutex);
        if (g_capture) g_capture->Record(level, line);
    }
    // Relies on the enum running from Trace up to Off: at Warn, Error prints and Info does not,
    // and at Off nothing does. The "{}" format keeps braces in the line from being read as
    // placeholders.
    if (level >= g_level.load()) Console().log(ToSpd(level), "{}", line);
}
}  // namespace Log

LogCapture::LogCapture() {
    std::lock_guard lock(g_captureMutex);
    previous_ = g_capture;
    g_capture = this;
}

LogCapture::~LogCapture() {
    std::lock_guard lock(g_captureMutex);
    // Restores the capture that was active before, so nested captures must end in reverse order of
    // creation.
    g_capture = previous_;
}

void LogCapture::Record(LogLevel level, std::string_view line) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(line)});
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

size_t LogCapture::Count(LogLevel atLeast) const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (const auto& l : lines_) n += l.level >= atLeast ? 1 : 0;
    return n;
}

// An empty fragment matches as soon as one line has been recorded.
bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    for (const auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace ib
