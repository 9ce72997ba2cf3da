#pragma once
// The persistent settings store: integers and texts under keys, kept in one JSON file.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace ib {

/// Integers and texts under keys. Reads of a missing key (or a key holding the other kind) give the
/// caller's default. Changes live in memory until `Flush`, which writes the whole store to its file
/// atomically: a temporary file in the same folder, synced, then renamed over the old one, so a crash
/// at any moment leaves either the previous or the new file, never a torn one. The file is created
/// with mode 0600. A store without a file (in memory, for tests) counts its flushes all the same.
class SettingsStore {
public:
    /// A store kept only in memory.
    SettingsStore();
    /// A store backed by `file`. Loads it at once: a missing file gives an empty store; a corrupt one
    /// (not JSON, a value neither an integer nor a text, an integer beyond 64 bits, over 1 MB) is
    /// renamed aside to "<file>.corrupt-<unix seconds>", one warning is logged and the store starts
    /// empty (defaults apply). A file that exists but cannot be read (permissions, a folder, a device)
    /// is kept as it is: one warning, defaults apply and nothing is saved this session. A symbolic
    /// link is followed (saves replace its target, the link stays); a dangling one is refused the same
    /// way. Leftover temporary files of earlier saves ("<file>.tmp-<pid>" of a process that is gone)
    /// are removed. Ignores SIGXFSZ, so a file-size limit fails a save with a warning instead of
    /// killing the game.
    explicit SettingsStore(std::filesystem::path file);

    /// Files larger than this are refused without reading them.
    static constexpr int64_t kMaxFileBytes = 1 << 20;

    /// The default file: $XDG_DATA_HOME/ironback/settings.json, else ~/.local/share/ironback/settings.json.
    static std::filesystem::path DefaultFile();

    int64_t GetInt(const std::string& key, int64_t defaultValue = 0) const;
    /// The integer under `key` when it lies in [min, max], else `defaultValue` (for narrower fields:
    /// a value out of their range is refused, never wrapped).
    int64_t GetInt(const std::string& key, int64_t defaultValue, int64_t min, int64_t max) const;
    std::string GetText(const std::string& key, const std::string& defaultValue = "") const;
    void SetInt(const std::string& key, int64_t value);
    void SetText(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    /// Writes the store to its file (creating the folder when needed). False when the file cannot be
    /// written (or could not be read at start); the values stay in memory. Warns once per kind of
    /// failure, not once per save.
    bool Flush();
    /// False when the file could not be read at start, so saves are off to keep it.
    bool saving() const { return saving_; }
    /// How many times `Flush` was called since construction.
    int flushCount() const { return flushCount_; }
    /// The backing file; empty for an in-memory store.
    const std::filesystem::path& file() const { return file_; }

    /// Records every write, delete and flush in order ("SetInt level=4", "Flush"), for tests.
    void RecordOperations(bool on) {
        recording_ = on;
        operations_.clear();
    }
    const std::vector<std::string>& operations() const { return operations_; }

    using Value = std::variant<int64_t, std::string>;
    /// Every key and value, in key order (for dumps and tests).
    const std::map<std::string, Value>& values() const { return values_; }

private:
    void Load();
    void RemoveLeftoverTemporaries() const;
    bool Fail(const std::string& kind, const std::string& message);
    std::filesystem::path file_;
    std::filesystem::path target_;  // what saves replace: the file, or where its link points
    bool saving_ = true;
    std::set<std::string> warned_;  // failure kinds already reported
    std::map<std::string, Value> values_;
    int flushCount_ = 0;
    bool recording_ = false;
    std::vector<std::string> operations_;
};

}  // namespace ib
