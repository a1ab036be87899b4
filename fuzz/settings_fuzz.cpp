// The settings file: whatever settings.json holds, the game starts with values in range, and a
// change it then writes reads back.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fuzz/FuzzSupport.h"
#include "game/data/GameSettings.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rg::fuzz::Quiet();
    static const fs::path folder =
        (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
        ("railguard-fuzz-settings-" + std::to_string(getpid()));
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    std::ofstream(folder / "settings.json", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    rg::game::Settings changed;
    {
        rg::game::GameSettings settings(folder);
        const rg::game::Settings& read = settings.values();
        if (!(read.volume >= 0.0f && read.volume <= 1.0f)) {
            std::abort();  // a volume out of range reached the game
        }
        changed = read;
        changed.volume = read.volume > 0.5f ? 0.25f : 0.75f;
        changed.muted = !read.muted;
        if (!settings.Set(changed)) {
            std::abort();  // the write failed on a folder the game owns
        }
    }
    if (!(rg::game::GameSettings(folder).values() == changed)) {
        std::abort();  // what was written does not read back
    }
    return 0;
}
