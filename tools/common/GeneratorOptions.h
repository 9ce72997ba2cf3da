#pragma once
// The command line every asset generator takes: --out FOLDER, --quiet, --update.

#include <CLI/CLI.hpp>
#include <filesystem>
#include <string>
#include <vector>

#include "OutputsUpToDate.h"

namespace ib::tools {

struct GeneratorOptions {
    std::string out;
    bool quiet = false;
    bool update = false;

    /// Adds the options to `app`; `extension` (".png") names the files in the help.
    void AddTo(CLI::App& app, const std::string& extension) {
        app.add_option("-o,--out", out,
                       "Folder to write the " + extension + " files into (created when missing)");
        app.add_flag("-q,--quiet", quiet, "Print nothing on success");
        app.add_flag("-u,--update", update,
                     "Write nothing when every file is there and newer than this tool");
    }
    /// Whether --update was given and `files` can stay as they are.
    bool NothingToDo(const std::vector<std::filesystem::path>& files) const {
        return update && OutputsUpToDate(files);
    }
};

}  // namespace ib::tools
