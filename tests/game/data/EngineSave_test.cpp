/*
 * Runs the player data manager on a real save file, starting from one that is partly unreadable,
 * and reads the file again through a second SaveStore. The store has to be set before Init, which
 * loads from it. Bad values fall back in memory, good ones beside them are kept, and later changes
 * reach the disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/save/SaveStore.h"
#include "game/contracts/SaveKeys.h"
#include "game/data/EngineSaveStore.h"
#include "game/data/PlayerDataManager.h"

namespace rg::game {
namespace {

TEST(EngineSaveTest, PlayerDataKeepsItsKeysInTheSaveFile) {
    const auto folder = std::filesystem::path(::testing::TempDir()) / "flow-engine-save";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // A save written by another build: the coins are text and one weapon is a bare number.
    std::ofstream(folder / "save.json") << R"({"coin_count": "lots", "Weapon_RPG": 5,
                                             "Weapon_BuQiang": {"level": 3, "isOwn": true}})";
    {
        SaveStore file(folder);
        // The manager is shared by the whole process, so state left by another test has to go
        // first.
        PlayerDataManager::ResetInstance();
        PlayerDataManager& m = PlayerDataManager::Instance();
        m.SetStore(std::make_shared<EngineSaveStore>(file));
        m.Init();
        EXPECT_EQ(m.playerData->Coin.value(), 0);
        EXPECT_EQ(file.LoadValue(SaveKeys::kCoinCount), Json("lots")) << "kept until coins change";
        EXPECT_EQ(m.playerGunData->Find(WeaponType::RPG)->Level(), 1);
        EXPECT_EQ(m.playerGunData->Find(WeaponType::BuQiang)->Level(), 3);
        m.playerData->Coin.Set(900);
        // The unreadable RPG record counts as level 1, whose upgrade costs 500: 900 - 500 leaves
        // the 400 expected below.
        m.playerGunData->Find(WeaponType::RPG)->Upgrade(m.playerData->Coin);
    }
    // The first store has gone out of scope, so these values come from the file and not from its
    // memory.
    SaveStore reopened(folder);
    EXPECT_EQ(reopened.LoadInt(SaveKeys::kCoinCount), 400);
    EXPECT_EQ(reopened.LoadRecord("Weapon_RPG"), (Json{{"level", 2}, {"isOwn", true}}));
    EXPECT_EQ(reopened.LoadRecord("Weapon_BuQiang")["level"], 3);
    PlayerDataManager::ResetInstance();
}

}  // namespace
}  // namespace rg::game
