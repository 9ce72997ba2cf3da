/*
 * Works out both folders afresh from the environment on each call, by the one rule in Folder.
 */
#include "platform/store/UserFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace ib {
namespace fs = std::filesystem;

namespace {

// $<variable>/ironback when set and not empty, else <home>/<fallback>/ironback.
fs::path Folder(const char* variable, const fs::path& fallback) {
    if (const char* xdg = std::getenv(variable); xdg && *xdg) return fs::path(xdg) / "ironback";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* pw = ::getpwuid(::getuid());
        // The C library may reuse the storage behind pw_dir, so it is copied into a path below
        // before any other lookup.
        home = pw && pw->pw_dir ? pw->pw_dir : ".";
    }
    return fs::path(home) / fallback / "ironback";
}

}  // namespace

fs::path UserFolder::Data() {
    return Folder("XDG_DATA_HOME", fs::path(".local") / "share");
}

fs::path UserFolder::State() {
    return Folder("XDG_STATE_HOME", fs::path(".local") / "state");
}

}  // namespace ib
