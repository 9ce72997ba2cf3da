// ib_sfx: writes the game's sound effects as 16-bit WAV files.
//   ib_sfx --out build/assets/sounds [--update]

#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>

#include "OutputsUpToDate.h"
#include "SfxRecipes.h"

int main(int argc, char** argv) {
    CLI::App app{"Synthesises the game's sound effects into WAV files"};
    std::string out = "assets/sounds";
    bool quiet = false;
    bool update = false;
    app.add_option("-o,--out", out, "Folder to write the .wav files into (created when missing)");
    app.add_flag("-q,--quiet", quiet, "Print nothing on success");
    app.add_flag("-u,--update", update, "Write nothing when every file is there and newer than this tool");
    CLI11_PARSE(app, argc, argv);
    if (update && ib::tools::OutputsUpToDate(ib::sfx::GameSoundFiles(out))) return 0;
    try {
        auto files = ib::sfx::WriteGameSounds(out);
        if (!quiet)
            for (const auto& f : files) std::cout << f.string() << "\n";
    } catch (const std::exception& e) {
        std::cerr << "ib_sfx: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
