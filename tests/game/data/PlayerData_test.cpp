/*
 * Checks the player's coins and weapons as the manager loads and saves them, and then the weapon
 * data file they are built on. The player tests follow one order: put values in the store, call
 * Init, change something, and look at both the value in memory and the one in the store. The
 * weapon data tests use no manager; they load the shipped file for its balance, or parse small
 * broken texts and check the error with its line.
 */
#include <gtest/gtest.h>

#include "game/contracts/SaveKeys.h"
#include "game/data/GunData.h"
#include "game/data/PlayerDataManager.h"

namespace rg::game {
namespace {

class PlayerDataTest : public ::testing::Test {
  protected:
    // The manager outlives a single test, so it is reset before the new store is attached. Init is
    // left to the tests, because they fill the store first.
    void SetUp() override {
        PlayerDataManager::ResetInstance();
        store_ = std::make_shared<MemorySaveStore>();
        PlayerDataManager::Instance().SetStore(store_);
    }
    void TearDown() override { PlayerDataManager::ResetInstance(); }

    std::shared_ptr<MemorySaveStore> store_;
};

// A missing coin key is written as 0 at once, but weapons get a key only when something about them
// changes. Until then each counts as level 1, with a price of 1 * 100 + 400 = 500.
TEST_F(PlayerDataTest, FirstLaunchWritesZeroCoinsAndNoWeaponKeys) {
    PlayerDataManager& m = PlayerDataManager::Instance();
    m.Init();
    EXPECT_EQ(m.playerData->Coin.value(), 0);
    EXPECT_EQ(store_->Load(SaveKeys::kCoinCount), Json(0));
    ASSERT_EQ(m.playerGunData->gunDataDic.size(), 3u);
    for (WeaponType type : kWeaponTypes) {
        SCOPED_TRACE(WeaponTypeName(type));
        EXPECT_FALSE(store_->HasKey(SaveKeys::WeaponKey(type)));
        GunInfo* gun = m.playerGunData->Find(type);
        ASSERT_NE(gun, nullptr);
        EXPECT_EQ(gun->Level(), 1);
        EXPECT_EQ(gun->GetPrice(), 500);
    }
}

TEST_F(PlayerDataTest, EveryCoinChangeIsSaved) {
    store_->Save(SaveKeys::kCoinCount, 120);
    PlayerDataManager& m = PlayerDataManager::Instance();
    m.Init();
    EXPECT_EQ(m.playerData->Coin.value(), 120);
    // Setting the value is all a caller does. After Init the manager follows the coins and saves
    // them, so no separate save call is needed.
    m.playerData->Coin.Set(1640);
    EXPECT_EQ(store_->Load(SaveKeys::kCoinCount), Json(1640));
}

// One upgrade touches two keys: the coins drop from 700 to 200 and are saved, and the weapon
// writes its own record with the new level.
TEST_F(PlayerDataTest, UpgradeWith700CoinsWritesBothKeys) {
    store_->Save(SaveKeys::kCoinCount, 700);
    PlayerDataManager& m = PlayerDataManager::Instance();
    m.Init();
    GunInfo& rifle = *m.playerGunData->Find(WeaponType::BuQiang);
    rifle.Upgrade(m.playerData->Coin);
    EXPECT_EQ(m.playerData->Coin.value(), 200);
    EXPECT_EQ(store_->Load(SaveKeys::kCoinCount), Json(200));
    EXPECT_EQ(rifle.Level(), 2);
    EXPECT_EQ(rifle.GetPrice(), 600);
    EXPECT_EQ(store_->Load("Weapon_BuQiang"), (Json{{"level", 2}, {"isOwn", true}}));
}

TEST_F(PlayerDataTest, BrokenCoinCountStartsAtZeroAndSurvivesUntilCoinsChange) {
    // Past the int range is the same case: never a wrapped balance.
    const Json broken[] = {
        Json("lots"),       Json(12.5),         Json::object(),      Json(true),
        Json(2147483648LL), Json(4294967296LL), Json(-2147483649LL), Json(18446744073709551615ULL)};
    for (const Json& value : broken) {
        SCOPED_TRACE(value.dump());
        // Called again so that each row starts with a new store and a manager that has not been
        // initialised.
        SetUp();
        store_->Save(SaveKeys::kCoinCount, value);
        PlayerDataManager& m = PlayerDataManager::Instance();
        m.Init();
        EXPECT_EQ(m.playerData->Coin.value(), 0);
        // Unlike a missing key, an unreadable one is not replaced by 0 during Init. The first real
        // change of the balance overwrites it.
        EXPECT_EQ(store_->Load(SaveKeys::kCoinCount), value);
        m.playerData->Coin.Set(5);
        EXPECT_EQ(store_->Load(SaveKeys::kCoinCount), Json(5));
    }
}

// The limits apply both on loading and on adding. The first row adds 0, so it is the load that
// brings its balance down to the maximum; 100 - 500 stops at 0 instead of leaving a debt.
TEST_F(PlayerDataTest, CoinBalanceIsHeldWithinZeroAndTheMaximum) {
    struct Case {
        int start;
        // Wider than the balance, because one row adds four times the largest int. The sum has to
        // be limited before it goes back into an int.
        long long add;
        int expected;
    };
    const Case cases[] = {
        {2'147'483'600, 0, PlayerData::kMaxCoins},  // a balance saved past the maximum
        {PlayerData::kMaxCoins - 10, 100, PlayerData::kMaxCoins},
        {PlayerData::kMaxCoins, 10000, PlayerData::kMaxCoins},
        {100, -500, 0},
        {5, 2'147'483'647LL * 4, PlayerData::kMaxCoins},
        {700, -500, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        SetUp();
        store_->Save(SaveKeys::kCoinCount, c.start);
        PlayerDataManager& m = PlayerDataManager::Instance();
        m.Init();
        m.playerData->AddCoins(c.add);
        EXPECT_EQ(m.playerData->Coin.value(), c.expected);
        // The store must hold the limited value as well, or the next start would load a different
        // balance.
        EXPECT_EQ(store_->Load(SaveKeys::kCoinCount), Json(c.expected));
    }
}

// Checks relations between the shipped weapons and not exact numbers, so they can be retuned as
// long as each has an upgrade step and positive damage and their order stays the same.
TEST(GunDataTest, ShippedAssetGivesThreeDistinctWeapons) {
    const GunData data = GunData::Load(DefaultContentRoot());
    ASSERT_EQ(data.gunDataDic.size(), 3u);
    for (const auto& [type, item] : data.gunDataDic) {
        SCOPED_TRACE(WeaponTypeName(type));
        EXPECT_FALSE(item.gunUpgradeDatas.empty());
        EXPECT_GT(item.damage, 0.0f);
        // With "" as the fallback, a missing type shows up as an unequal name, such as "" against
        // "RPGAim".
        EXPECT_EQ(item.aimBase.value("type", ""), std::string(WeaponTypeName(type)) + "Aim");
    }
    EXPECT_LT(data.gunDataDic.at(WeaponType::BuQiang).bulletCount, 0) << "the HUD hides it";
    // Heavier weapons hit harder and carry fewer rounds.
    EXPECT_GT(data.gunDataDic.at(WeaponType::RPG).damage,
              data.gunDataDic.at(WeaponType::BuQiang).damage);
    EXPECT_GT(data.gunDataDic.at(WeaponType::BuQiang).damage,
              data.gunDataDic.at(WeaponType::JiaTeLin).damage);
    EXPECT_GT(data.gunDataDic.at(WeaponType::JiaTeLin).bulletCount,
              data.gunDataDic.at(WeaponType::RPG).bulletCount);
}

TEST(GunDataTest, BrokenAssetNamesTheProblemAndItsLine) {
    // A valid body for the weapons that are not under test, so the error can come only from the
    // part a row changes.
    const std::string weapon =
        R"("bulletCount": 5, "damage": 1, "gunUpgradeDatas": [{"power": 1}])";
    auto asset = [&](const std::string& rifle) {
        return "{\"gunDataDic\": {\n\"JiaTeLin\": {" + weapon + "},\n\"RPG\": {" + weapon +
               "},\n\"BuQiang\": " + rifle + "}}";
    };
    struct Case {
        std::string text;
        std::string message;
        int line;
    };
    const Case cases[] = {
        {asset(R"({"bulletCount": 5, "damage": 1, "gunUpgradeDatas": []})"), "no upgrade step", 4},
        {asset(R"({"bulletCount": 5, "damage": 1})"), "gunUpgradeDatas", 4},
        {asset(R"({"damage": "high", "gunUpgradeDatas": [{"power": 1}]})"), "expected a number", 4},
        {asset(R"({"gunUpgradeDatas": [{"upgradeType": "Speed"}]})"), "unknown upgrade type", 4},
        {asset(R"({"bulletTemplate": "../x", "gunUpgradeDatas": [{}]})"), "..", 4},
        {asset(R"({"magazine": 5, "gunUpgradeDatas": [{}]})"), "unknown field", 4},
        {asset(R"({"bulletCount": 1e13, "gunUpgradeDatas": [{}]})"), "bulletCount': number 1", 4},
        {asset(R"({"bulletCount": 4294967296, "gunUpgradeDatas": [{}]})"), "out of range", 4},
        {asset(R"({"gunUpgradeDatas": [{"bulletCount": 2147483647}]})"), "outside 0..1000", 4},
        {asset(R"({"damage": 1e39, "gunUpgradeDatas": [{}]})"), "out of range", 4},
        {"{\"gunDataDic\": {\"JiaTeLin\": {" + weapon + "}}}", "no entry for weapon RPG", 1},
        {"{\"gunDataDic\": {", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            // The name given to Parse is what the error must report as its file. The result is not
            // kept, since the parse is expected to throw.
            GunData::FromDocument(JsonDocument::Parse(c.text, "GunData"));
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), "GunData");
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // The line is compared as well as the text, because a message that points to the wrong
            // weapon would mislead whoever edits the file.
            EXPECT_EQ(e.pos().line, c.line) << e.what();
        }
    }
}

}  // namespace
}  // namespace rg::game
