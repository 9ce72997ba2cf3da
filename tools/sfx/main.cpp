// ib_sfx: writes the game's sound effects as 16-bit WAV files.
//   ib_sfx --out build/assets/sounds [--update]

#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>

#include "GeneratorOptions.h"
#include "SfxRecipes.h"

int main(int argc, char** argv) {
    CLI::App app{"Synthesises the game's sound effects into WAV files"};
    ib::tools::GeneratorOptions opt{"assets/sounds"};
    opt.AddTo(app, ".wav");
    CLI11_PARSE(app, argc, argv);
    // The paths follow from the recipe names alone, so this check can end the run before any sound
    // is rendered.
    if (opt.NothingToDo(ib::sfx::GameSoundFiles(opt.out))) return 0;
    // A file that cannot be written arrives here as an exception and becomes exit code 1 with a
    // message.
    try {
        auto files = ib::sfx::WriteGameSounds(opt.out);
        if (!opt.quiet)
            for (const auto& f : files) std::cout << f.string() << "\n";
    } catch (const std::exception& e) {
        std::cerr << "ib_sfx: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
