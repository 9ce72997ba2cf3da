// Any bytes as the settings file: the store loads it (or sets it aside) and saves again.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    static const fs::path dir =
        fs::temp_directory_path() / ("ib-fuzz-settings-" + std::to_string(::getpid()));
    static ib::LogCapture quiet;  // one warning per corrupt file would flood the output
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "settings.json";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        ib::SettingsStore store(file);
        store.GetInt("level", 1, 0, 100);
        store.SetInt("level", 7);
        if (!store.Flush()) __builtin_trap();  // a bad file is set aside, so saving goes on
    }
    if (ib::SettingsStore(file).GetInt("level") != 7) __builtin_trap();  // what was saved reads back
    return 0;
}
