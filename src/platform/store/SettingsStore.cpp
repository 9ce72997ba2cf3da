#include "platform/store/SettingsStore.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"
#include "platform/scene/JsonTextImpl.h"
#include "platform/store/UserFolder.h"

namespace ib {
namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int err) {
    return std::generic_category().message(err);
}

// Closes on every early return.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Close reports errors (NFS may only tell us here), so the happy path checks it.
    int Close() {
        int rc = ::close(fd_);
        fd_ = -1;
        return rc;
    }

private:
    int fd_;
};

// Reads the whole file; errno on failure.
bool ReadAll(int fd, std::string& out, int& err) {
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        out.append(buffer, static_cast<size_t>(n));
    }
}

bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Empty reason when every value is an integer or a text.
std::string ParseValues(const std::string& file, const std::string& text,
                        std::map<std::string, SettingsStore::Value>& out) {
    nlohmann::json doc;
    if (std::string error; !ParseJsonText(file, text, doc, error)) return error;
    if (!doc.is_object()) return "not a JSON object";
    for (const auto& [key, value] : doc.items()) {
        if (value.is_number_unsigned()) {
            if (value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
                return "\"" + key + "\" is out of range";
            out[key] = static_cast<int64_t>(value.get<uint64_t>());
        } else if (value.is_number_integer()) {
            out[key] = value.get<int64_t>();
        } else if (value.is_string()) {
            out[key] = value.get<std::string>();
        } else {
            return "\"" + key + "\" is neither an integer nor a text";
        }
    }
    return {};
}

}  // namespace

SettingsStore::SettingsStore() = default;

SettingsStore::SettingsStore(fs::path file) : file_(std::move(file)), target_(file_) {
    // Past a file-size limit a write fails with EFBIG instead of the signal killing the game.
    ::signal(SIGXFSZ, SIG_IGN);
    Load();
}

fs::path SettingsStore::DefaultFile() {
    return UserFolder::Data() / "settings.json";
}

int64_t SettingsStore::GetInt(const std::string& key, int64_t defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* v = std::get_if<int64_t>(&it->second);
    return v ? *v : defaultValue;
}

int64_t SettingsStore::GetInt(const std::string& key, int64_t defaultValue, int64_t min, int64_t max) const {
    int64_t v = GetInt(key, defaultValue);
    return v >= min && v <= max ? v : defaultValue;
}

std::string SettingsStore::GetText(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}

void SettingsStore::SetInt(const std::string& key, int64_t value) {
    values_[key] = value;
    if (recording_) operations_.push_back("SetInt " + key + "=" + std::to_string(value));
}

void SettingsStore::SetText(const std::string& key, const std::string& value) {
    values_[key] = value;
    if (recording_) operations_.push_back("SetText " + key + "=" + value);
}

bool SettingsStore::HasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

void SettingsStore::DeleteKey(const std::string& key) {
    values_.erase(key);
    if (recording_) operations_.push_back("DeleteKey " + key);
}

void SettingsStore::DeleteAll() {
    values_.clear();
    if (recording_) operations_.push_back("DeleteAll");
}

void SettingsStore::RemoveLeftoverTemporaries() const {
    const fs::path dir = file_.has_parent_path() ? file_.parent_path() : fs::path(".");
    const std::string prefix = file_.filename().string() + ".tmp-";
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        if (digits.empty() || digits.size() > 9 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(digits));
        // Another running copy may be saving into its own; ours cannot be mid-save while we load.
        if (pid != ::getpid() && (::kill(pid, 0) == 0 || errno == EPERM)) continue;
        ::unlink(it->path().c_str());
    }
}

void SettingsStore::Load() {
    if (file_.empty()) return;
    RemoveLeftoverTemporaries();
    // Keeps the file: warns once, and saves stay off so the player's settings are not replaced by defaults.
    auto keep = [this](const std::string& why) {
        saving_ = false;
        Fail("load", "settings: " + file_.string() + " " + why +
                         "; it is kept as it is, defaults apply and settings are not saved this session");
    };
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(file_, ec))) {
        fs::path target = fs::canonical(file_, ec);
        if (ec) return keep("is a link to nothing readable (" + ec.message() + ")");
        target_ = target;  // saves go through the link instead of replacing it
    }
    std::string reason;
    std::string text;
    // Non-blocking, so a FIFO put in its place cannot hang the start.
    Fd fd(::open(target_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (fd.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return;  // first run: nothing saved yet
        return keep("cannot be read (" + ErrnoText(errno) + ")");
    } else if (::fstat(fd.get(), &st) != 0) {
        return keep("cannot be read (" + ErrnoText(errno) + ")");
    } else if (!S_ISREG(st.st_mode)) {
        return keep("is not a regular file");
    } else if (st.st_size > kMaxFileBytes) {
        reason = "larger than " + std::to_string(kMaxFileBytes / (1 << 20)) + " MB";
    } else if (int err = 0; !ReadAll(fd.get(), text, err)) {
        return keep("cannot be read (" + ErrnoText(err) + ")");
    } else {
        std::map<std::string, Value> loaded;
        reason = ParseValues(file_.string(), text, loaded);
        if (reason.empty()) {
            values_ = std::move(loaded);
            return;
        }
    }

    // Keep the bad file for the player to inspect instead of overwriting it on the next flush.
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    fs::path aside = target_.string() + ".corrupt-" + std::to_string(now);
    for (int n = 2; fs::exists(aside, ec); ++n)  // never clobber an earlier one from the same second
        aside = target_.string() + ".corrupt-" + std::to_string(now) + "-" + std::to_string(n);
    if (::rename(target_.c_str(), aside.c_str()) == 0) {
        Log::Warn("settings: " + file_.string() + " is corrupt (" + reason + "); set aside as " +
                  aside.string() + ", defaults apply");
    } else {
        Log::Warn("settings: " + file_.string() + " is corrupt (" + reason +
                  ") and could not be set aside (" + ErrnoText(errno) + "); defaults apply");
    }
}

bool SettingsStore::Fail(const std::string& kind, const std::string& message) {
    if (warned_.insert(kind).second) Log::Warn(message);
    return false;
}

bool SettingsStore::Flush() {
    ++flushCount_;
    if (recording_) operations_.push_back("Flush");
    if (file_.empty()) return true;
    if (!saving_) return false;  // said once at load

    auto fail = [this](int err) {
        return Fail("write " + std::to_string(err),
                    "settings: cannot write " + file_.string() + ": " + ErrnoText(err));
    };

    const fs::path dir = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return fail(ec.value());

    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        if (const auto* i = std::get_if<int64_t>(&value))
            doc[key] = *i;
        else
            doc[key] = std::get<std::string>(value);
    }
    // Replace rather than throw on texts that are not UTF-8: a save must never take the game down.
    const std::string data = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    // The pid keeps two running copies of the game from writing the same temporary file.
    const fs::path tmp = target_.string() + ".tmp-" + std::to_string(::getpid());
    Fd fd(::open(tmp.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0600));
    if (fd.get() < 0) return fail(errno);
    // A stale temporary file keeps its old mode through O_TRUNC, and the umask may narrow ours.
    bool ok = ::fchmod(fd.get(), 0600) == 0 && WriteAll(fd.get(), data) && ::fsync(fd.get()) == 0;
    int err = errno;
    if (ok && fd.Close() != 0) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(tmp.c_str(), target_.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return fail(err);
    }

    // Without this the rename itself may be lost on power failure.
    Fd dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.get() < 0) return fail(errno);
    if (::fsync(dirFd.get()) != 0 && errno != EINVAL) return fail(errno);  // EINVAL: no dir sync here
    return true;
}

}  // namespace ib
