// The battle HUD on its real template: the coin counter, the hit flash, the weapon buttons, the
// reload bar, the touch area, the node strip and the title.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "game/core/Comfort.h"
#include "game/ui/LevelNodeItem.h"
#include "game/ui/MainUI.h"
#include "game/ui/PlayUI.h"
#include "game/ui/UIWindows.h"
#include "game/ui/WindowFixture.h"

namespace rg::game::test {
namespace {

using UI::WinName;

class PlayUITest : public WindowTest {
  protected:
    // Callers set the coins, the rig and the level before this call, or change them afterwards to
    // test that the open HUD follows. A window of another class makes the cast throw.
    UI::PlayUI& OpenHud() {
        auto& hud = dynamic_cast<UI::PlayUI&>(windows().Open(WinName::PlayUI));
        Frames(1);  // its first frame binds the buttons, the coins and the touch area
        return hud;
    }
    std::string Coins(UI::PlayUI& hud) { return hud.countText->text(); }
    Button& WeaponButton(UI::PlayUI& hud, const char* name) {
        return At<Button>(hud, std::string("SelectContent/") + name);
    }
};

// A rise is animated and a drop is not: 10 to 25 takes half a second, while 25 to 5 shows at once.
TEST_F(PlayUITest, CoinsCountUpOverHalfASecondAndJumpDownAtOnce) {
    coins().Set(10);
    MakeRig();
    UI::PlayUI& hud = OpenHud();
    EXPECT_EQ(Coins(hud), "10");

    coins().Set(25);
    Seconds(0.25);
    const int halfway = std::stoi(Coins(hud));
    // Only the range is checked, so the test does not depend on the curve of the count-up.
    EXPECT_GT(halfway, 10);
    EXPECT_LT(halfway, 25);
    Seconds(0.3);
    EXPECT_EQ(Coins(hud), "25");

    coins().Set(5);  // a purchase
    // No frame has run since the balance changed, so the text must be written by the change
    // itself. The check after 0.6 s makes sure no animation writes over it.
    EXPECT_EQ(Coins(hud), "5");
    Seconds(0.6);
    EXPECT_EQ(Coins(hud), "5");
}

TEST_F(PlayUITest, ADecreaseDuringACountUpStopsIt) {
    coins().Set(10);
    MakeRig();
    UI::PlayUI& hud = OpenHud();
    coins().Set(1000);
    Seconds(0.1);
    // The count-up to 1000 still has about 0.4 s to run. If the drop did not stop it, it would
    // write on and end at 1000 within the 0.6 s below.
    coins().Set(40);
    Seconds(0.6);
    EXPECT_EQ(Coins(hud), "40");
}

TEST_F(PlayUITest, TheHitFlashRisesAndFadesAndAHitDuringItRestartsFromZero) {
    MakeRig();
    UI::PlayUI& hud = OpenHud();
    Image& flash = *hud.hurtImage.get();
    const Color base = flash.color;

    hud.OnHurt();
    float peak = 0;
    // The highest alpha of twelve frames is kept, so the test need not know in which frame the
    // flash peaks.
    for (int i = 0; i < 12; ++i) {
        Frames(1);
        peak = std::max(peak, flash.color.a);
    }
    EXPECT_GT(peak, 0.1f);
    EXPECT_LE(peak, UI::PlayUI::kHurtAlpha + 1e-4f);
    EXPECT_EQ(flash.color.r, base.r);  // the colour stays, only the alpha moves
    EXPECT_EQ(flash.color.g, base.g);

    hud.OnHurt();
    // Checked before any frame runs: the hit itself resets the alpha, it does not wait for the
    // next update.
    EXPECT_EQ(flash.color.a, 0.0f);
    Seconds(0.5);
    EXPECT_NEAR(flash.color.a, 0.0f, 1e-4f);
}

TEST_F(PlayUITest, ReducedFlashingMakesTheHitFlashFainter) {
    MakeRig();
    UI::PlayUI& hud = OpenHud();
    // Added after the HUD has opened, so the HUD must not rely on having found this system while
    // opening.
    game::Comfort& comfort = engine().AddSystem(std::make_unique<game::Comfort>());
    // The flag is set before the hit, and thirty frames cover the whole flash, so the second
    // measurement starts after the first flash is over.
    auto peak = [&](bool reduced) {
        comfort.reduceFlashing = reduced;
        hud.OnHurt();
        float highest = 0;
        for (int i = 0; i < 30; ++i) {
            Frames(1);
            highest = std::max(highest, hud.hurtImage->color.a);
        }
        return highest;
    };
    const float full = peak(false);
    const float calm = peak(true);
    EXPECT_GT(calm, 0.0f);
    // The fainter flash is measured against the full one, so a change to the normal strength does
    // not break the test.
    EXPECT_NEAR(calm, full * game::Comfort::kReducedFlash, 1e-3f);
}

TEST_F(PlayUITest, TheWeaponInHandIsNotClickableAndAClickOnAnotherTakesItInHand) {
    Player& rig = MakeRig(WeaponType::BuQiang);
    UI::PlayUI& hud = OpenHud();
    EXPECT_FALSE(WeaponButton(hud, "BuQiang").interactable());
    EXPECT_TRUE(WeaponButton(hud, "JiaTeLin").interactable());
    EXPECT_TRUE(WeaponButton(hud, "RPG").interactable());

    // The tap must change the gun the player fires as well as which button is locked; the weapon
    // just put away becomes clickable again.
    Tap(Child(hud, "SelectContent/RPG"));
    EXPECT_EQ(rig.playerFire->currentGun, guns_[WeaponType::RPG]);
    EXPECT_TRUE(WeaponButton(hud, "BuQiang").interactable());
    EXPECT_FALSE(WeaponButton(hud, "RPG").interactable());

    Tap(Child(hud, "SelectContent/BuQiang"));
    Tap(Child(hud, "SelectContent/BuQiang"));  // not clickable now: nothing changes
    EXPECT_EQ(rig.playerFire->currentGun, guns_[WeaponType::BuQiang]);
}

TEST_F(PlayUITest, AWeaponTheRigLacksCannotBeClicked) {
    // The map gives each weapon of the rig its reload time in seconds. Weapons left out of it do
    // not exist on this rig.
    MakeRig(WeaponType::BuQiang, {{WeaponType::BuQiang, 1.5f}});
    UI::PlayUI& hud = OpenHud();
    EXPECT_FALSE(WeaponButton(hud, "JiaTeLin").interactable());
    EXPECT_FALSE(WeaponButton(hud, "RPG").interactable());
}

TEST_F(PlayUITest, WeaponButtonsShowRoundsLeftAndTheShareOfTheReloadStillToRun) {
    MakeRig();
    // Set before the HUD opens, so the hidden count also proves that the first display handles -1
    // and does not print it.
    guns_[WeaponType::BuQiang]->currentBulletCount.Set(-1);  // never reloads
    UI::PlayUI& hud = OpenHud();
    EXPECT_FALSE(Child(hud, "SelectContent/BuQiang/Count").activeSelf());
    EXPECT_EQ(TextAt(hud, "SelectContent/RPG/Count"), "30");

    CountingGun& rocket = *guns_[WeaponType::RPG];
    rocket.currentBulletCount.Set(0);
    // The image on the button shows the share still to run: 1.5 s of 2 s gives 0.75, and it
    // empties to 0 when the reload is done.
    rocket.reloadRemainTime.Set(1.5f);  // of 2 s
    EXPECT_EQ(TextAt(hud, "SelectContent/RPG/Count"), "0");
    EXPECT_FLOAT_EQ(At<Image>(hud, "SelectContent/RPG/Timer").fillAmount, 0.75f);
    rocket.reloadRemainTime.Set(0);
    EXPECT_FLOAT_EQ(At<Image>(hud, "SelectContent/RPG/Timer").fillAmount, 0.0f);
}

TEST_F(PlayUITest, TheReloadBarFollowsTheWeaponInHandOnly) {
    Player& rig = MakeRig(WeaponType::JiaTeLin);
    UI::PlayUI& hud = OpenHud();
    GameObject& bar = *hud.loadingObj.get();
    EXPECT_FALSE(bar.activeSelf());

    // The bar shows the share already done, the reverse of the button's image: 2.25 s left of 3 s
    // gives 1 - 0.75 = 0.25.
    guns_[WeaponType::JiaTeLin]->reloadRemainTime.Set(2.25f);  // of 3 s
    EXPECT_TRUE(bar.activeSelf());
    EXPECT_FLOAT_EQ(hud.loadingImage->fillAmount, 0.25f);

    // The RPG is not reloading, so the switch hides the bar although the gun put away still has
    // time left.
    rig.playerWeapon->ChangeWeapon(WeaponType::RPG);
    EXPECT_FALSE(bar.activeSelf());
    // The HUD must no longer react to the old gun; otherwise its reload would bring the bar back
    // for the wrong weapon.
    guns_[WeaponType::JiaTeLin]->reloadRemainTime.Set(1.0f);  // no longer in hand
    EXPECT_FALSE(bar.activeSelf());
    guns_[WeaponType::RPG]->reloadRemainTime.Set(1.0f);
    EXPECT_TRUE(bar.activeSelf());
    EXPECT_FLOAT_EQ(hud.loadingImage->fillAmount, 0.5f);
}

TEST_F(PlayUITest, AWeaponWithoutReloadTimeShowsNoReloadBar) {
    // Dividing the remaining 0.5 s by a reload time of 0 gives infinity, and by -1 a negative
    // share. In both cases the fills must be 0 and the bar hidden.
    for (float reload : {0.0f, -1.0f}) {
        // Each round needs a rig with other reload times, so it starts over instead of building on
        // the last one.
        Restart();
        MakeRig(WeaponType::BuQiang, {{WeaponType::BuQiang, reload}, {WeaponType::RPG, 2}});
        UI::PlayUI& hud = OpenHud();
        guns_[WeaponType::BuQiang]->reloadRemainTime.Set(0.5f);
        EXPECT_FALSE(hud.loadingObj->activeSelf()) << reload;
        EXPECT_FLOAT_EQ(hud.loadingImage->fillAmount, 0.0f) << reload;
        EXPECT_FLOAT_EQ(At<Image>(hud, "SelectContent/BuQiang/Timer").fillAmount, 0.0f) << reload;
    }
}

TEST_F(PlayUITest, ThePressAndReleaseOnTheTouchAreaDriveTheFireGate) {
    Player& rig = MakeRig(WeaponType::BuQiang);
    OpenHud();
    CountingGun& rifle = *guns_[WeaponType::BuQiang];
    // The point has to lie on the bare touch area. A press on a weapon button does not fire, as
    // the next test shows.
    const Vec2 middle(kWidth * 0.5f, kHeight * 0.55f);

    PressAt(middle);
    EXPECT_EQ(rifle.holdsStarted, 1);
    EXPECT_TRUE(rig.playerFire->isHold);
    ReleaseAt(middle);
    EXPECT_EQ(rifle.holdsReleased, 1);
    EXPECT_FALSE(rig.playerFire->isHold);

    // With the gate closed the count stays at 1, the hold from the first press.
    rig.playerFire->SetLimitFire(true);  // a closed gate lets nothing through
    PressAt(middle);
    ReleaseAt(middle);
    EXPECT_EQ(rifle.holdsStarted, 1);
}

TEST_F(PlayUITest, APressOnAWeaponButtonDoesNotFire) {
    MakeRig(WeaponType::BuQiang);
    UI::PlayUI& hud = OpenHud();
    Tap(Child(hud, "SelectContent/RPG"));
    EXPECT_EQ(guns_[WeaponType::BuQiang]->holdsStarted, 0);
    // The tap changes the weapon, so both guns are checked: neither the old one nor the new one
    // may take the press as a shot.
    EXPECT_EQ(guns_[WeaponType::RPG]->holdsStarted, 0);
}

/// The markers under a window's node strip: "1", "2", ... for nodes ahead, "done" and "end".
std::vector<std::string> Strip(UI::UIBase& window, const std::string& content) {
    std::vector<std::string> out;
    for (Transform* marker : window.transform().Find(content)->children()) {
        auto* item = marker->gameObject().GetComponent<LevelNodeItem>();
        switch (item->state()) {
            case LevelNodeItem::NodeState::UnComplete:
                EXPECT_TRUE(item->indexText->gameObject().activeSelf());
                out.push_back(item->indexText->text());
                break;
            case LevelNodeItem::NodeState::Complete:
                EXPECT_TRUE(item->completeImage->gameObject().activeSelf());
                EXPECT_EQ(item->image->sprite, item->completeSprite);
                out.push_back("done");
                break;
            case LevelNodeItem::NodeState::End:
                EXPECT_FALSE(item->indexText->gameObject().activeSelf());
                EXPECT_FALSE(item->completeImage->gameObject().activeSelf());
                EXPECT_EQ(item->image->sprite, item->endSprite);
                out.push_back("end");
                break;
        }
    }
    return out;
}

TEST_F(PlayUITest, TheNodeStripMarksFightingNodesInOrderAndSkipsPathNodes) {
    using Strings = std::vector<std::string>;
    struct Case {
        std::vector<MarkerSpec> nodes;
        Strings shown;
    };
    // Numbers count fighting nodes only: a fight, a path, a fight and the end give "1", "2" and
    // "end". A completed node shows "done" but still uses up its number, so the one after it is
    // "2".
    const Case cases[] = {
        {{{}, {.isPath = true}, {}, {.isEnd = true}}, Strings{"1", "2", "end"}},
        {{{.isPath = true}, {}, {}, {.isEnd = true}}, Strings{"1", "2", "end"}},
        {{{.complete = true}, {.isPath = true, .complete = true}, {}, {.isEnd = true}},
         Strings{"done", "2", "end"}},
    };
    MakeRig();
    // The same two windows are opened again for each case, so opening has to rebuild the strip
    // from the current level and leave no markers of the last one.
    for (const Case& c : cases) {
        SetLevel(100001, c.nodes);
        UI::UIBase& hud = windows().Open(WinName::PlayUI);
        EXPECT_EQ(Strip(hud, "Top/NodeContent"), c.shown);
        UI::UIBase& menu = windows().Open(WinName::MainUI);
        EXPECT_EQ(Strip(menu, "Top/NodeContent"), c.shown);
        Frames(1);
    }
}

TEST_F(PlayUITest, ANewNodeRebuildsTheStrip) {
    SetLevel(100001, {{}, {}, {.isEnd = true}});
    MakeRig();
    UI::PlayUI& hud = OpenHud();
    // Marking the node complete does not notify the HUD here; the call on the next line is what
    // makes it rebuild the strip.
    Battle::BattleController::Instance().currentLevel.nodeSpawners[0]->Complete = true;
    Battle::BattleController::Instance().OnNewNodeStart();
    EXPECT_EQ(Strip(hud, "Top/NodeContent"), (std::vector<std::string>{"done", "2", "end"}));
    Frames(1);  // the old markers are gone by the end of the frame
    // Counts the children directly: markers left over from the first strip would make it more than
    // three.
    EXPECT_EQ(hud.transform().Find("Top/NodeContent")->childCount(), 3u);
}

TEST_F(PlayUITest, BothWindowsTitleTheLevelByItsNumberInTheRun) {
    MakeRig();
    // The title's number is the id less 100000, so 100012 reads "Level 12".
    for (auto [id, title] : {std::pair{100001, "Level 1"}, {100012, "Level 12"}}) {
        SetLevel(id, {{.isEnd = true}});
        EXPECT_EQ(TextAt(windows().Open(WinName::PlayUI), "Top/Title"), title);
        EXPECT_EQ(TextAt(windows().Open(WinName::MainUI), "Top/Title"), title);
    }
}

TEST_F(PlayUITest, TheFightStartAndEndShowAndHideTheWeaponControls) {
    MakeRig();
    // A separate UIWindows object, yet the HUD it opens is found through windows(): both work on
    // the same set of windows.
    UI::UIWindows flow;
    flow.Open(WinName::PlayUI);
    auto& hud = windows().GetUI<UI::PlayUI>(WinName::PlayUI);
    // The end comes first, so that the start has to switch the controls on again and cannot pass
    // just because they were already showing.
    flow.ToLevelEnd();
    EXPECT_FALSE(hud.selectContent->activeSelf());
    EXPECT_FALSE(hud.loadingContentObj->activeSelf());
    flow.ToLevelStart();
    EXPECT_TRUE(hud.selectContent->activeSelf());
    EXPECT_TRUE(hud.loadingContentObj->activeSelf());
}

TEST_F(PlayUITest, HitsAndKillsReachTheHudOnceItExists) {
    // Both calls are static and run while no HUD exists. The kill reported here is dropped, not
    // kept for later: the count below is 1 after one more kill, not 2.
    UI::UIWindows::OnHurt();  // before the first battle: nothing to show, nothing fails
    UI::UIWindows::AddKillCount(HurtType::Head);
    MakeRig();
    UI::PlayUI& hud = OpenHud();
    UI::UIWindows::OnHurt();
    // The flash starts from zero alpha, so it needs a few frames before there is anything to see.
    Seconds(0.1);
    EXPECT_GT(hud.hurtImage->color.a, 0.0f);
    UI::UIWindows::AddKillCount(HurtType::Head);
    EXPECT_EQ(hud.killTipTools.currentCount, 1);
}

}  // namespace
}  // namespace rg::game::test
