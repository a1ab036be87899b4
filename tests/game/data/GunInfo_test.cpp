/*
 * Checks how a gun turns its level into magazine size, power and price, and how an upgrade moves
 * through coins, level, save record and listeners. Most guns here are built from one small set of
 * data with two upgrade steps and a store in memory, so the expected numbers can be worked out by
 * hand. A gun reads its record from the store when it is constructed, which is why tests of
 * loading save the record first and tests of saving build a second gun.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/contracts/SaveKeys.h"
#include "game/data/GunInfo.h"

namespace rg::game {
namespace {

// The worked example: steps {power 0.5} and {bulletCount 2}, base count 10, damage 4.
GunItemData ExampleGun() {
    GunItemData d;
    d.bulletCount = 10;
    d.damage = 4;
    d.gunUpgradeDatas = {{UpgradeType::Power, 0.5f, 0}, {UpgradeType::BulletCount, 0.0f, 2}};
    return d;
}

// The level is set after construction, past the checks made on a saved record and without writing
// to the store. Tests can therefore use levels a save would not give, and can tell later whether
// an upgrade wrote the key.
GunInfo MakeGun(const std::shared_ptr<MemorySaveStore>& store, int level) {
    GunInfo gun(WeaponType::RPG, ExampleGun(), store);
    gun.playerWeaponSaveData.level = level;
    return gun;
}

// With n steps, level = q * n + r: every step counts q times and the first r steps once more.
// Level 5 with two steps gives q = 2 and r = 1, so the power step counts three times, 4 * (1 + 3 *
// 0.5) = 10, and the bullet step twice, 10 + 2 * 2 = 14. The price is level * 100 + 400, here 900.
TEST(GunInfoTest, CyclesUpgradeStepsByLevel) {
    struct Case {
        int level;
        int count;
        float power;
        int price;
    };
    const Case cases[] = {
        {1, 10, 6.0f, 500},  // level 1 already holds step 0
        {2, 12, 6.0f, 600},  // one full cycle: base plus every step
        {3, 12, 8.0f, 700},
        {5, 14, 10.0f, 900},  // q = 2, r = 1
    };
    auto store = std::make_shared<MemorySaveStore>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const GunInfo gun = MakeGun(store, c.level);
        EXPECT_EQ(gun.GetBulletCount(), c.count);
        EXPECT_FLOAT_EQ(gun.GetBulletPower(), c.power);
        EXPECT_EQ(gun.GetPrice(), c.price);
    }
}

// Both values of a step are added whatever its type says. At level 2 each step has counted once: 5
// + 3 = 8 bullets and 2 * (1 + 1) = 4 power.
TEST(GunInfoTest, StepValuesCountWhateverTheirLabel) {
    GunItemData d;
    d.bulletCount = 5;
    d.damage = 2;
    // Labelled Power yet carrying bullets, and the other way round.
    d.gunUpgradeDatas = {{UpgradeType::Power, 0.0f, 3}, {UpgradeType::BulletCount, 1.0f, 0}};
    GunInfo gun(WeaponType::JiaTeLin, d, std::make_shared<MemorySaveStore>());
    gun.playerWeaponSaveData.level = 2;
    EXPECT_EQ(gun.GetBulletCount(), 8);
    EXPECT_FLOAT_EQ(gun.GetBulletPower(), 4.0f);
}

TEST(GunInfoTest, UpgradeSpendsPriceSavesRecordAndNotifies) {
    auto store = std::make_shared<MemorySaveStore>();
    GunInfo gun(WeaponType::BuQiang, ExampleGun(), store);
    Observable<int> coins(700);
    int refreshed = 0;
    // The level is checked inside the callback because listeners read the gun when they are told;
    // notifying them before the level rises would show them the old values.
    gun.onUpgradeGun.Add(&gun, 1, [&] {
        ++refreshed;
        EXPECT_EQ(gun.Level(), 2) << "guns refresh after the level rose";
    });
    gun.Upgrade(coins);
    EXPECT_EQ(coins.value(), 200);
    EXPECT_EQ(gun.Level(), 2);
    EXPECT_EQ(gun.GetPrice(), 600);
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(store->Load("Weapon_BuQiang"), (Json{{"level", 2}, {"isOwn", true}}));

    // A second gun on the same store shows that the saved record alone is enough to restore the
    // level.
    GunInfo reloaded(WeaponType::BuQiang, ExampleGun(), store);
    EXPECT_EQ(reloaded.Level(), 2);
}

TEST(GunInfoTest, UpgradeIsRefusedWhenUnaffordableOrAtTheTopLevel) {
    constexpr int kTop = PlayerWeaponSaveData::kMaxLevel;
    struct Case {
        int level;
        int coins;
        bool upgraded;
        int coinsAfter;
    };
    // The first two rows sit on either side of the price of 500, so having exactly the price is
    // enough. The last two sit on either side of the top level, where no amount of coins helps.
    const Case cases[] = {
        {1, 499, false, 499},
        {1, 500, true, 0},
        {kTop - 1, 999'999'999, true, 999'999'999 - ((kTop - 1) * 100 + 400)},
        {kTop, 999'999'999, false, 999'999'999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        auto store = std::make_shared<MemorySaveStore>();
        GunInfo gun = MakeGun(store, c.level);
        Observable<int> coins(c.coins);
        // CanUpgrade and Upgrade must agree, or a caller that asks first would offer an upgrade
        // that is then refused.
        EXPECT_EQ(gun.CanUpgrade(c.coins), c.upgraded);
        EXPECT_EQ(gun.Upgrade(coins), c.upgraded);
        EXPECT_EQ(coins.value(), c.coinsAfter);
        EXPECT_EQ(gun.Level(), c.upgraded ? c.level + 1 : c.level);
        // A refused upgrade writes nothing, just as it leaves coins and level unchanged.
        EXPECT_EQ(store->HasKey("Weapon_RPG"), c.upgraded);
    }
}

TEST(GunInfoTest, MagazineNeverWrapsAtAnyLevel) {
    auto store = std::make_shared<MemorySaveStore>();
    // A level no save may hold any more, set directly: the sums still stay positive.
    const GunInfo gun = MakeGun(store, 2147483647);
    EXPECT_GT(gun.GetBulletCount(), 0);
    EXPECT_GT(gun.GetPrice(), 0);
}

// A record is taken whole or not at all: level 3 beside an isOwn that is not a boolean still gives
// level 1, and so does a record without a level. The gun counts as owned in every row.
TEST(GunInfoTest, BrokenWeaponRecordGivesLevelOneAndIsLeftAlone) {
    const Json broken[] = {
        Json(5),
        Json("level 3"),
        Json{{"level", "3"}},
        Json{{"level", 2.5}},
        Json{{"isOwn", true}},
        Json{{"level", 3}, {"isOwn", "yes"}},
        // Outside 1..kMaxLevel, and past the int range: never wrapped.
        Json{{"level", 0}},
        Json{{"level", 10000}},
        Json{{"level", 2147483647}},
        Json{{"level", 4294967297LL}},
    };
    for (const Json& value : broken) {
        SCOPED_TRACE(value.dump());
        auto store = std::make_shared<MemorySaveStore>();
        store->Save("Weapon_RPG", value);
        GunInfo gun(WeaponType::RPG, ExampleGun(), store);
        EXPECT_EQ(gun.Level(), 1);
        EXPECT_TRUE(gun.playerWeaponSaveData.isOwn);
        EXPECT_EQ(store->Load("Weapon_RPG"), value);
    }
}

// These names are part of the keys in existing saves, so renaming one would leave the player's
// record behind under the old key. An unknown name gives no value instead of a default weapon.
TEST(GunInfoTest, WeaponNamesMakeResourceAndSaveKeys) {
    const std::pair<WeaponType, const char*> cases[] = {{WeaponType::JiaTeLin, "JiaTeLin"},
                                                        {WeaponType::RPG, "RPG"},
                                                        {WeaponType::BuQiang, "BuQiang"}};
    for (const auto& [type, name] : cases) {
        EXPECT_EQ(WeaponTypeName(type), name);
        EXPECT_EQ(WeaponTypeFromName(name), type);
        EXPECT_EQ(SaveKeys::WeaponKey(type), std::string("Weapon_") + name);
    }
    EXPECT_FALSE(WeaponTypeFromName("Rifle").has_value());
}

}  // namespace
}  // namespace rg::game
