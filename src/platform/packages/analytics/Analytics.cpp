/*
 * Stamps each design event with a time, keeps it in memory and then tries to append it to the file
 * as one JSON line. Both LogDesignEvent overloads meet in Record, which handles the warning state,
 * while Append does the writing and reports success.
 */
#include "platform/packages/analytics/Analytics.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"
#include "platform/store/UserFolder.h"

namespace fs = std::filesystem;

namespace ib {

namespace {
int64_t SystemSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

Analytics::Analytics() : Analytics(DefaultFile()) {}

Analytics::Analytics(fs::path file) : file_(std::move(file)) {}

Analytics& Analytics::Instance() {
    static Analytics instance;
    return instance;
}

fs::path Analytics::DefaultFile() {
    return UserFolder::State() / "analytics.jsonl";
}

void Analytics::LogDesignEvent(const std::string& name) {
    Record(name, std::nullopt);
}

void Analytics::LogDesignEvent(const std::string& name, double value) {
    Record(name, value);
}

void Analytics::SetFile(fs::path file) {
    file_ = std::move(file);
    // A new file gets its own first warning, even if the old one had already failed.
    warned_ = false;
}

void Analytics::SetClock(std::function<int64_t()> clock) {
    clock_ = std::move(clock);
}

void Analytics::Record(const std::string& name, std::optional<double> value) {
    try {
        // The clock is read before anything is stored, so a clock that throws leaves no event
        // behind.
        Event event{name, clock_ ? clock_() : SystemSeconds(), value};
        events_.push_back(std::move(event));
        if (file_.empty()) return;
        // The local event has been moved from, so the stored one is written.
        if (Append(events_.back())) {
            warned_ = false;
        } else if (!warned_) {
            warned_ = true;
            Log::Warn("Analytics: cannot write " + file_.string() + "; events are kept in memory only");
        }
    } catch (...) {
        // Analytics must never take the game down (a throwing test clock, memory exhaustion).
    }
}

bool Analytics::Append(const Event& event) {
    nlohmann::json line = {{"event", event.name}, {"time", event.time}};
    if (event.value) {
        if (std::isfinite(*event.value))
            line["value"] = *event.value;
        else
            line["value"] = nullptr;
    }
    // Names are the game's own, but replace broken UTF-8 rather than throw.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    std::error_code ec;
    // The error code is not read: without the folder, opening the file fails and gives the false
    // result.
    if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
    std::ofstream out(file_, std::ios::binary | std::ios::app);
    if (!out) return false;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Flushing before the check lets a failed buffered write show in the stream state.
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace ib
