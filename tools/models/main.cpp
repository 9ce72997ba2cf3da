// ib_models: sculpts and machines the game's models and writes them as binary glTF files. The
// output only depends on this code, so every build writes the same bytes.
//   ib_models --out build/assets/models [--preview DIR [--tile PIXELS]]

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "Cast.h"
#include "GlbWriter.h"
#include "PreviewRenderer.h"

// Handles one model at a time: encode, write the .glb, then draw the optional contact sheet. The
// first failure ends the run with exit code 1, and files finished before it stay on disk.
int main(int argc, char** argv) {
    CLI::App app{"Builds the game's models"};
    std::string out = "models";
    std::string preview;
    int tile = 256;
    bool quiet = false;
    app.add_option("--out", out, "Folder the .glb files are written to");
    app.add_option("--preview", preview, "Also draw each model's contact sheet as a PNG into this folder");
    app.add_option("--tile", tile, "Size in pixels of one view on a contact sheet (64 is about phone size)")
        ->check(CLI::Range(16, 1024));
    app.add_flag("--quiet", quiet, "Print nothing on success");
    // Returns from main by itself on a bad option or --help, so no folder is created in those
    // cases.
    CLI11_PARSE(app, argc, argv);

    std::error_code ec;
    // The error code overload keeps this from throwing. A folder that could not be made shows up
    // below as a file that cannot be written.
    std::filesystem::create_directories(out, ec);
    if (!preview.empty()) std::filesystem::create_directories(preview, ec);
    for (const auto& asset : ib::models::Cast::All()) {
        std::string error;
        auto bytes = ib::models::GlbWriter::Write(asset, error);
        // An empty result is the sign of failure; the reason is in error.
        if (bytes.empty()) {
            std::cerr << "ib_models: " << error << "\n";
            return 1;
        }
        auto path = std::filesystem::path(out) / (asset.name + ".glb");
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // One check covers both steps, since a stream that failed to open stays failed through the
        // write.
        if (!file) {
            std::cerr << "ib_models: cannot write " << path << "\n";
            return 1;
        }
        if (!preview.empty()) {
            auto png = std::filesystem::path(preview) / (asset.name + ".png");
            if (!ib::models::PreviewRenderer(tile).WriteSheet(asset, png.string())) {
                std::cerr << "ib_models: cannot write " << png << "\n";
                return 1;
            }
        }
        if (!quiet) std::cout << path.string() << " (" << bytes.size() << " bytes)\n";
    }
    return 0;
}
