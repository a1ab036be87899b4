// The main menu on its real template: the upgrade buttons follow the balance and the price, an
// upgrade spends and refreshes all three, a tap on one out of reach answers, and the start
// button begins the fight.
#include <gtest/gtest.h>

#include "engine/platform/Audio.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/scene/GameSounds.h"

#include "game/battle/BattleController.h"
#include "game/standins/FlowFixture.h"
#include "game/ui/MainUI.h"
#include "game/ui/PlayUI.h"
#include "game/ui/UIWindows.h"
#include "game/ui/WindowFixture.h"

namespace rg::game::test {
namespace {

using UI::WinName;

// The helpers build a path from the weapon's name in the template, so "RPG" reads "Upgrades/RPG"
// and its children. Each call looks the part up anew, and a renamed child in the template breaks
// them at run time, not at compile time.
class MainUITest : public WindowTest {
  protected:
    // Casting to a reference throws std::bad_cast when the window opened under this name is of
    // another class, so a wrong template stops the test here. One frame runs before the menu is
    // handed back.
    UI::MainUI& OpenMenu() {
        auto& menu = dynamic_cast<UI::MainUI&>(windows().Open(WinName::MainUI));
        Frames(1);
        return menu;
    }
    Button& Upgrade(UI::MainUI& menu, const char* weapon) {
        return At<Button>(menu, std::string("Upgrades/") + weapon);
    }
    // Reads the badge's own active flag, so a hidden parent does not make this false.
    bool BadgeShown(UI::MainUI& menu, const char* weapon) {
        return Child(menu, std::string("Upgrades/") + weapon + "/UpgradeTip").activeSelf();
    }
    std::string Badge(UI::MainUI& menu, const char* weapon) {
        return TextAt(menu, std::string("Upgrades/") + weapon + "/UpgradeTip/Text");
    }
    std::string Missing(UI::MainUI& menu, const char* weapon) {
        return TextAt(menu, std::string("Upgrades/") + weapon + "/UpgradeTip/Missing");
    }
};

// All three weapons start at level 1 with a price of 500, so 499 and 500 sit on either side of the
// limit. With 499 coins the text is "need 1", with 0 it is "need 500", and from 500 upwards it is
// empty.
TEST_F(MainUITest, AnUpgradeIsOfferedExactlyWhenTheBalanceCoversItsPriceAndShowsWhatIsMissing) {
    struct Case {
        int coins;
        bool offered;
    };
    UI::MainUI& menu = OpenMenu();
    for (const Case c : {Case{499, false}, Case{500, true}, Case{0, false}, Case{10000, true}}) {
        // The menu stays open through all the cases and no frame runs before the checks, so
        // setting the balance must itself refresh the counter, the buttons and the badges.
        coins().Set(c.coins);
        EXPECT_EQ(TextAt(menu, "Top/CoinPill/Count"), std::to_string(c.coins));
        for (const char* weapon : {"BuQiang", "JiaTeLin", "RPG"}) {
            EXPECT_EQ(Upgrade(menu, weapon).interactable(), c.offered) << c.coins << weapon;
            // The badge with the price shows whether or not the upgrade can be bought; only the
            // line about the missing coins comes and goes.
            EXPECT_TRUE(BadgeShown(menu, weapon)) << c.coins << weapon;
            EXPECT_EQ(TextAt(menu, std::string("Upgrades/") + weapon + "/LevelText"), "Lv 1");
            EXPECT_EQ(Badge(menu, weapon), "500");
            EXPECT_EQ(Missing(menu, weapon),
                      c.offered ? "" : "need " + std::to_string(500 - c.coins));
        }
    }
}

TEST_F(MainUITest, AnUpgradeSpendsThePriceRaisesTheLevelAndRefreshesEveryButton) {
    coins().Set(1000);
    UI::MainUI& menu = OpenMenu();
    Tap(Child(menu, "Upgrades/BuQiang"));

    EXPECT_EQ(coins().value(), 500);
    EXPECT_EQ(TextAt(menu, "Top/CoinPill/Count"), "500");
    EXPECT_EQ(TextAt(menu, "Upgrades/BuQiang/LevelText"), "Lv 2");
    // The level is read from the player data too, so a label that changes without the stored level
    // would fail.
    EXPECT_EQ(PlayerDataManager::Instance().playerGunData->Find(WeaponType::BuQiang)->Level(), 2);
    // The next rifle level costs 600, out of reach; the others still cost 500.
    EXPECT_FALSE(Upgrade(menu, "BuQiang").interactable());
    EXPECT_EQ(Badge(menu, "BuQiang"), "600");
    EXPECT_EQ(Missing(menu, "BuQiang"), "need 100");
    EXPECT_TRUE(Upgrade(menu, "JiaTeLin").interactable());
    EXPECT_TRUE(Upgrade(menu, "RPG").interactable());

    Tap(Child(menu, "Upgrades/BuQiang"));  // disabled: nothing is spent
    EXPECT_EQ(coins().value(), 500);
    // This spends the last 500 coins, which must also disable JiaTeLin, a button nobody tapped.
    Tap(Child(menu, "Upgrades/RPG"));
    EXPECT_EQ(coins().value(), 0);
    EXPECT_EQ(TextAt(menu, "Upgrades/RPG/LevelText"), "Lv 2");
    EXPECT_FALSE(Upgrade(menu, "JiaTeLin").interactable());
}

TEST_F(MainUITest, ATapOnAnUpgradeOutOfReachShakesItsBadgeAndBuzzes) {
    AudioSettings silent;
    Audio& audio = engine().AddSystem(std::make_unique<Audio>(silent));
    AddGameSounds(audio);
    coins().Set(120);
    UI::MainUI& menu = OpenMenu();
    auto& badge = *Child(menu, "Upgrades/RPG/UpgradeTip").GetComponent<RectTransform>();
    const Vec2 home = badge.anchoredPosition();
    GameObject& button = Child(menu, "Upgrades/RPG");
    Tap(button);
    EXPECT_EQ(coins().value(), 120) << "nothing is spent";
    // A map's at() throws for a clip that was never played. The count() test turns that case into
    // 0, so a missing buzz fails as a plain comparison.
    EXPECT_EQ(audio.playsByClip().count("deny") ? audio.playsByClip().at("deny") : 0u, 1u);
    bool moved = false;
    for (int frame = 0; frame < 10; ++frame) {
        Frames(1);
        // The badge may pass through its resting place in a single frame, so one displaced frame
        // out of ten is enough.
        moved = moved || badge.anchoredPosition() != home;
    }
    EXPECT_TRUE(moved) << "the badge shook";
    Seconds(0.5);
    // The comparison is exact: the shake must end by putting the badge back on its starting
    // position, or repeated taps could let it drift.
    EXPECT_EQ(badge.anchoredPosition(), home) << "and came back to rest";

    coins().Set(500);
    Tap(button);  // within reach: bought, no buzz
    EXPECT_EQ(coins().value(), 0);
    EXPECT_EQ(audio.playsByClip().at("deny"), 1u);
}

TEST_F(MainUITest, TheStartButtonOpensTheBattleDisplayForTheFightAndShowsTheCrosshair) {
    MakeRig();
    Journal journal;
    auto& battle = Battle::BattleController::Instance();
    battle.links.player = std::make_shared<RigStandIn>(journal);
    battle.links.windows = std::make_shared<UI::UIWindows>();
    battle.links.ai = std::make_shared<AIStandIn>(journal);
    battle.links.world = std::make_shared<WorldStandIn>(journal);
    // Created before the menu opens, because opening is expected to find it and fade it out. The
    // test adds no AlphaGroup itself; it has to come from the game code.
    GameObject& aim = engine().CreateObject("AimContent");  // where the crosshairs are drawn

    UI::MainUI& menu = OpenMenu();
    ASSERT_NE(aim.GetComponent<AlphaGroup>(), nullptr);
    EXPECT_EQ(aim.GetComponent<AlphaGroup>()->alpha, 0.0f) << "no crosshair over the menu";
    Tap(Child(menu, "StartButton"));
    EXPECT_EQ(aim.GetComponent<AlphaGroup>()->alpha, 1.0f) << "the crosshair is back for the fight";

    UI::UIBase* hud = windows().TryGetUI(WinName::PlayUI);
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(windows().currentWin.get(), hud);
    // The menu is only deactivated, not destroyed, so the reference is still valid here.
    EXPECT_FALSE(menu.gameObject().activeSelf());
    EXPECT_TRUE(windows().GetUI<UI::PlayUI>(WinName::PlayUI).selectContent->activeSelf());
    EXPECT_NE(std::find(journal.begin(), journal.end(), "AI start"), journal.end());
}

}  // namespace
}  // namespace rg::game::test
