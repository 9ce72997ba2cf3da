#pragma once
// Design events, appended as JSON lines to a local file and kept in memory (for tests and dumps).
// One line per event: {"event":"LevelWon","time":1700000000,"value":3}; "time" is whole Unix
// seconds, "value" appears only when the event has one. Nothing leaves the machine. A plain single
// object that outlives scene loads, not an entity. Main thread only; never throws.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ib {

class Analytics {
public:
    struct Event {
        std::string name;
        int64_t time = 0;  // [Unix seconds]
        std::optional<double> value;
    };

    /// Writes to DefaultFile().
    Analytics();
    /// Writes to `file`; an empty path keeps events in memory only.
    explicit Analytics(std::filesystem::path file);

    /// The game's single instance (writing to DefaultFile()), created on first use and kept for the
    /// whole run.
    static Analytics& Instance();
    /// $XDG_STATE_HOME/ironback/analytics.jsonl, else ~/.local/state/ironback/analytics.jsonl.
    static std::filesystem::path DefaultFile();

    /// Records an event: kept in memory, and appended to the file (its folder is created). A failed
    /// write logs one warning (then stays quiet until a write succeeds or the file changes); the
    /// event is kept in memory either way.
    void LogDesignEvent(const std::string& name);
    /// The same with a numeric value (non-finite values are written as null).
    void LogDesignEvent(const std::string& name, double value);

    /// Every event recorded since construction (or ClearEvents), in order.
    const std::vector<Event>& events() const { return events_; }
    /// Forgets the events in memory (the file is untouched).
    void ClearEvents() { events_.clear(); }

    /// The file events go to; empty in memory-only mode.
    const std::filesystem::path& file() const { return file_; }
    /// Changes the file (empty: memory only from now on).
    void SetFile(std::filesystem::path file);
    /// Replaces the clock [returns Unix seconds]; null restores the system clock. For tests.
    void SetClock(std::function<int64_t()> clock);

private:
    void Record(const std::string& name, std::optional<double> value);
    bool Append(const Event& event);

    std::filesystem::path file_;
    std::function<int64_t()> clock_;
    std::vector<Event> events_;
    bool warned_ = false;
};

}  // namespace ib
