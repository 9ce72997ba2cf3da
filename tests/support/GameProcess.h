#pragma once
// Starts the game's executable in a child process, as a shell would, and tells how it ended: the exit
// status and what it printed on stderr. Windowed runs get an offscreen window on Mesa's software
// renderer; every run gets the shared leak suppressions, so a sanitized game is checked like the
// tests are, and its libraries' lifelong allocations do not fail it.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/ExitCode.h"
#include "support/LeakSuppressions.h"

namespace ib::test {

struct GameExit {
    int code = -1;       // the exit status; -1 when a signal ended the game
    std::string output;  // everything written to stdout
    std::string errors;  // and to stderr
};

class GameProcess {
public:
    using Env = std::vector<std::pair<std::string, std::string>>;

    explicit GameProcess(std::string exe) : exe_(std::move(exe)) {}

    /// Runs the game with `args`, `env` added to its environment.
    GameExit Run(const std::vector<std::string>& args, const Env& env = {}) const {
        namespace fs = std::filesystem;
        static int runs = 0;
        std::string stem = (fs::temp_directory_path() /
                            ("ib-game-" + std::to_string(::getpid()) + "-" + std::to_string(++runs)))
                               .string();
        fs::path out = stem + ".out", err = stem + ".err";
        // A run that names no data folder keeps its settings in a fresh one of its own: what a
        // player (or another run) saved in the real one never changes a test's first launch.
        fs::path data = stem + ".data";
        bool ownData = true;
        for (const std::string& a : args) ownData = ownData && a != "--data-dir";
        for (const auto& [name, value] : env) ownData = ownData && name != "XDG_DATA_HOME";
        if (ownData) fs::create_directories(data);
        std::string suppressions = SuppressionsFile();
        pid_t pid = ::fork();
        if (pid == 0) {
            const char* lsan = std::getenv("LSAN_OPTIONS");
            std::string options =
                (lsan && *lsan ? std::string(lsan) + ":" : "") + "suppressions=" + suppressions;
            ::setenv("LSAN_OPTIONS", options.c_str(), 1);
            if (ownData) ::setenv("XDG_DATA_HOME", data.c_str(), 1);
            for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
            int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (outFd >= 0) ::dup2(outFd, 1);
            if (errFd >= 0) ::dup2(errFd, 2);
            std::vector<char*> argv{const_cast<char*>(exe_.c_str())};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(exe_.c_str(), argv.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        GameExit r;
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.output = ReadAndRemove(out);
        r.errors = ReadAndRemove(err);
        if (ownData) {
            std::error_code ignored;
            fs::remove_all(data, ignored);
        }
        return r;
    }

    /// Runs the game in an offscreen window.
    GameExit RunInWindow(const std::vector<std::string>& args, Env env = {}) const {
        Env window{{"SDL_VIDEODRIVER", "offscreen"},
                   {"LIBGL_ALWAYS_SOFTWARE", "1"},
                   {"LP_NUM_THREADS", "0"},
                   {"MESA_SHADER_CACHE_DISABLE", "true"}};
#if defined(__SANITIZE_ADDRESS__)
        // Mesa unloads its driver when the window closes, before the leak checker runs at exit; the
        // allocations the driver keeps for the process's life can then no longer be named, so no
        // suppression matches them. Preloaded, the driver stays loaded to the end.
        for (const char* driver :
             {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib64/dri/swrast_dri.so"})
            if (std::filesystem::exists(driver)) {
                const char* asan = std::getenv("ASAN_OPTIONS");
                window.push_back({"LD_PRELOAD", driver});
                window.push_back({"ASAN_OPTIONS", (asan && *asan ? std::string(asan) + ":" : "") +
                                                      "verify_asan_link_order=0"});
                break;
            }
#endif
        window.insert(window.end(), env.begin(), env.end());
        return Run(args, window);
    }

    /// Whether the game opens its offscreen window on this machine. Probed once per build of the game
    /// (ctest runs each test in its own process: the answer is kept in a file named after the
    /// executable and its time stamp). False only when the game says it has no display or OpenGL; any
    /// other failure is left for the windowed tests to report.
    bool WindowOpens() const {
        namespace fs = std::filesystem;
        std::error_code ec;
        auto stamp = fs::last_write_time(exe_, ec).time_since_epoch().count();
        fs::path answer =
            fs::temp_directory_path() /
            ("ib-window-probe-" + std::to_string(std::hash<std::string>{}(exe_ + std::to_string(stamp))));
        std::string kept;
        if (std::ifstream(answer) >> kept) return kept == "opens";
        fs::path data = fs::temp_directory_path() / ("ib-probe-" + std::to_string(::getpid()));
        GameExit probe = RunInWindow({"--frames", "1", "--log-level", "error", "--data-dir", data.string()},
                                     {{"ALSOFT_DRIVERS", "null"}});
        fs::remove_all(data);
        bool opens = probe.code != kExitNoDisplay;
        std::ofstream(answer) << (opens ? "opens" : "none");
        return opens;
    }

private:
    static std::string ReadAndRemove(const std::filesystem::path& file) {
        std::stringstream text;
        text << std::ifstream(file).rdbuf();
        std::filesystem::remove(file);
        return text.str();
    }

    // Written once per test program, removed at its exit.
    static std::string SuppressionsFile() {
        struct File {
            std::filesystem::path path =
                std::filesystem::temp_directory_path() / ("ib-lsan-" + std::to_string(::getpid()) + ".supp");
            File() { std::ofstream(path) << kLeakSuppressions; }
            ~File() { std::filesystem::remove(path); }
        };
        static const File file;
        return file.path.string();
    }

    std::string exe_;
};

}  // namespace ib::test
