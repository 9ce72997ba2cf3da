#pragma once
// The engine's log: fixed lines at a level, written to the console; tests capture them.

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace ib {

enum class LogLevel { Trace, Debug, Info, Warn, Error, Off };

/// Parses "trace", "debug", "info", "warn", "error" or "off"; false for anything else.
bool ParseLogLevel(std::string_view text, LogLevel& out);
/// The lower-case name of a level ("warn").
const char* LogLevelName(LogLevel level);

namespace Log {
/// Lines below this level are dropped [default Info].
void SetLevel(LogLevel level);
LogLevel GetLevel();
void Write(LogLevel level, std::string_view line);
inline void Trace(std::string_view line) {
    Write(LogLevel::Trace, line);
}
inline void Debug(std::string_view line) {
    Write(LogLevel::Debug, line);
}
inline void Info(std::string_view line) {
    Write(LogLevel::Info, line);
}
inline void Warn(std::string_view line) {
    Write(LogLevel::Warn, line);
}
inline void Error(std::string_view line) {
    Write(LogLevel::Error, line);
}
}  // namespace Log

struct LogLine {
    LogLevel level;
    std::string text;
};

/// While alive, records every line written at any level (also those below the console level),
/// for tests. Captures nest: the innermost one records. Thread-safe.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// A copy of the lines recorded so far.
    std::vector<LogLine> Lines() const;
    /// How many lines at `level` or above were recorded.
    size_t Count(LogLevel atLeast) const;
    /// Whether some recorded line contains `fragment`.
    bool Contains(std::string_view fragment) const;
    void Clear();

private:
    friend void Log::Write(LogLevel, std::string_view);
    void Record(LogLevel level, std::string_view line);
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
    LogCapture* previous_ = nullptr;
};

}  // namespace ib
