// The save store opening whatever save.json holds, the game reading its keys from it, and the
// store writing it back: a broken file must be set aside, never crash the game or be written
// over.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/save/SaveStore.h"
#include "fuzz/FuzzSupport.h"
#include "game/battle/GamePlay.h"
#include "game/contracts/SaveKeys.h"
#include "game/contracts/WeaponType.h"
#include "game/data/EngineSaveStore.h"
#include "game/data/PlayerData.h"
#include "game/data/PlayerWeaponSaveData.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rg::fuzz::Quiet();
    // In memory when the machine offers it: every write syncs the file and its folder.
    static const fs::path folder =
        (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
        ("railguard-fuzz-save-" + std::to_string(getpid()));
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    std::ofstream(folder / "save.json", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        rg::SaveStore store(folder);
        auto game = std::make_shared<rg::game::EngineSaveStore>(store);
        (void)rg::game::GamePlay::ReadLevelProgress(*game);
        for (rg::game::WeaponType type : rg::game::kWeaponTypes) {
            if (auto saved = game->Load(rg::game::SaveKeys::WeaponKey(type))) {
                (void)rg::game::PlayerWeaponSaveData::FromJson(*saved);
            }
        }
        rg::game::PlayerData player;
        player.Init(game);
        player.AddCoins(500);
        store.SaveRecord("Weapon_RPG", rg::game::PlayerWeaponSaveData{}.ToJson());
    }
    // Whatever was read, what is on disk now must read back.
    rg::SaveStore reread(folder);
    if (!reread.values().contains("Weapon_RPG")) {
        std::abort();  // a write was lost or the written file does not read back
    }
    return 0;
}
