#pragma once
// Whether a generator's files can stay as they are: each exists and is newer than the generator
// itself (a rebuilt generator may write other bytes). The build runs the generators with --update on
// every build, so the generator's own table is the one list of what it makes.

#include <filesystem>
#include <system_error>
#include <vector>

namespace ib::tools {

/// True when every one of `outputs` exists and was written after the running executable was built.
inline bool OutputsUpToDate(const std::vector<std::filesystem::path>& outputs) {
    std::error_code ec;
    const auto built = std::filesystem::last_write_time("/proc/self/exe", ec);
    if (ec) return false;
    for (const auto& file : outputs) {
        const auto written = std::filesystem::last_write_time(file, ec);
        if (ec || written < built) return false;
    }
    return true;
}

}  // namespace ib::tools
