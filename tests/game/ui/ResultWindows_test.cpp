// The win and loss windows on their real templates: the pop-in timeline, the total count-up, the
// coin counter that follows the balance while hidden, the reward coins and the win sound's line.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "game/standins/FlowFixture.h"
#include "game/ui/UIWindows.h"
#include "game/ui/WinUI.h"
#include "game/ui/WindowFixture.h"

namespace rg::game::test {
namespace {

using UI::WinName;

class WinUITest : public WindowTest {
  protected:
    UI::WinUI& OpenWin(int killScore, int levelScore) {
        auto& scores = Battle::BattleValueController::Instance();
        scores.killScore = killScore;
        scores.levelScore = levelScore;
        return dynamic_cast<UI::WinUI&>(windows().Open(WinName::WinUI));
    }
    static float Scale(const ObjectRef& part) { return part.get()->transform().localScale().x; }
    std::string Total(UI::WinUI& w) { return w.totalScoreText->text(); }
    std::string CoinText(UI::WinUI& w) { return w.coinText->text(); }
};

TEST_F(WinUITest, ThePartsPopInOneAfterAnotherAndTheTotalCountsUpBetween) {
    UI::WinUI& win = OpenWin(120, 500);
    EXPECT_EQ(Scale(win.WinText), 0.0f);
    EXPECT_EQ(Scale(win.ScoreContent), 0.0f);
    EXPECT_EQ(Scale(win.NextButton), 0.0f);
    EXPECT_EQ(win.killScoreText->text(), "120");
    EXPECT_EQ(win.levelScoreText->text(), "500");
    EXPECT_EQ(Total(win), "0");

    Seconds(0.35);
    EXPECT_FLOAT_EQ(Scale(win.WinText), 1.0f);
    EXPECT_EQ(Scale(win.ScoreContent), 0.0f);
    Seconds(1.3);  // 1.65 s: the panel is in and the total is counting
    EXPECT_FLOAT_EQ(Scale(win.ScoreContent), 1.0f);
    const int counting = std::stoi(Total(win));
    EXPECT_GT(counting, 0);
    EXPECT_LT(counting, 620);
    Seconds(0.6);  // 2.25 s
    EXPECT_EQ(Total(win), "620");
    EXPECT_EQ(Scale(win.NextButton), 0.0f);
    Seconds(0.5);  // 2.75 s: the button grows
    EXPECT_GT(Scale(win.NextButton), 0.0f);
    Seconds(0.2);  // 2.95 s
    EXPECT_FLOAT_EQ(Scale(win.NextButton), 1.0f);
}

TEST_F(WinUITest, AWinWithNoScoreShowsZeroThroughout) {
    UI::WinUI& win = OpenWin(0, 0);
    for (int i = 0; i < 200; ++i) {
        Frames(1);
        ASSERT_EQ(Total(win), "0") << "frame " << i;
    }
}

TEST_F(WinUITest, OpeningAgainReplaysFromZeroAndCountsTheNewTotal) {
    UI::WinUI& win = OpenWin(10, 500);
    Seconds(1.8);  // counting the first total
    windows().Open(WinName::MainUI);
    UI::WinUI& again = OpenWin(40, 600);
    EXPECT_EQ(&again, &win);
    EXPECT_EQ(Scale(win.WinText), 0.0f);
    EXPECT_EQ(Scale(win.NextButton), 0.0f);
    EXPECT_EQ(Total(win), "0");
    Seconds(0.5);
    EXPECT_EQ(Total(win), "0");  // the first count-up does not write on
    Seconds(2.5);
    EXPECT_EQ(Total(win), "640");
}

TEST_F(WinUITest, OpeningLogsTheWinSoundLine) {
    log::TakeJournal();
    OpenWin(0, 500);
    const auto lines = log::TakeJournal();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "播放胜利音效"), lines.end());
}

TEST_F(WinUITest, TheCoinCounterCountsUpAndFollowsSpendingAtOnceEvenWhileHidden) {
    coins().Set(100);
    UI::WinUI& win = OpenWin(0, 500);
    Frames(1);
    EXPECT_EQ(CoinText(win), "100");

    coins().Set(600);  // the level's coins arrive
    Seconds(0.25);
    const int counting = std::stoi(CoinText(win));
    EXPECT_GT(counting, 100);
    EXPECT_LT(counting, 600);
    Seconds(0.3);
    EXPECT_EQ(CoinText(win), "600");

    windows().Open(WinName::MainUI);
    coins().Set(100);  // spent in the menu
    EXPECT_EQ(CoinText(win), "100");

    coins().Set(700);
    Seconds(0.1);
    coins().Set(200);  // spent during a count-up: the count-up must not win
    Seconds(0.6);
    EXPECT_EQ(CoinText(win), "200");
}

TEST_F(WinUITest, TheRewardFlies30CoinsBelowTheTitleThatAreGoneOnceTheyArrive) {
    UI::WinUI& win = OpenWin(0, 500);
    Frames(1);
    Transform& layer = win.coinParent();
    ASSERT_NE(&layer, &win.transform());
    // Drawn before the title: the coins pass under "VICTORY", never over it.
    auto indexOf = [&win](const Transform& child) {
        for (size_t i = 0; i < win.transform().childCount(); ++i) {
            if (&win.transform().GetChild(i) == &child) {
                return i;
            }
        }
        return win.transform().childCount();
    };
    EXPECT_LT(indexOf(layer), indexOf(win.WinText.get()->transform()));
    const size_t before = layer.childCount();
    win.GetReward();
    EXPECT_EQ(layer.childCount(), before + UI::WinUI::kRewardCoins);
    Seconds(1.3);
    EXPECT_EQ(layer.childCount(), before);
    EXPECT_EQ(coins().value(), 0);  // the icons pay nothing
}

}  // namespace
}  // namespace rg::game::test

namespace rg::game::test {
namespace {

class ResultButtonsTest : public WindowTest {
  protected:
    /// Start afresh with stand-ins for what the flow drives and return the flow.
    Battle::BattleController& FreshFlow() {
        Restart();
        journal.clear();
        auto& battle = Battle::BattleController::Instance();
        battle.links.player = std::make_shared<RigStandIn>(journal);
        battle.links.windows = std::make_shared<UI::UIWindows>();
        battle.links.ai = std::make_shared<AIStandIn>(journal);
        battle.links.world = std::make_shared<WorldStandIn>(journal);
        battle.links.enterLevel = [](int id) { LevelController::Instance().EnterLevel(id); };
        // The host of the flow's routines, kept from starting the game on its own.
        engine().CreateObject(GamePlay::kObjectName).AddComponent<GamePlay>().SetEnabled(false);
        return battle;
    }

    Journal journal;
};

TEST_F(ResultButtonsTest, RetryEntersTheSameLevelAgainAndNextTheFollowingOne) {
    struct Case {
        UI::WinName window;
        const char* button;
        int entered;
    };
    for (const Case c : {Case{UI::WinName::LoseUI, "RestartButton", 100001},
                         Case{UI::WinName::WinUI, "NextButton", 100002}}) {
        auto& battle = FreshFlow();
        UI::UIBase& window = windows().Open(c.window);
        Seconds(3);  // the win window's button has popped in by now
        Tap(Child(window, c.button));
        EXPECT_EQ(battle.currentLevel.id, c.entered) << c.button;
        EXPECT_NE(std::find(journal.begin(), journal.end(), "AI cleared"), journal.end());
        EXPECT_NE(std::find(journal.begin(), journal.end(), "rig reset"), journal.end());
    }
}

TEST_F(ResultButtonsTest, NextTakesNoTapWhileHiddenAndEveryTapOnceItShows) {
    struct Case {
        const char* when;
        double afterShowing;  // seconds after the button first shows (a twentieth of its size)
    };
    for (const Case c :
         {Case{"as soon as it shows", 0}, Case{"while it grows", 0.15}, Case{"long after", 5}}) {
        SCOPED_TRACE(c.when);
        auto& battle = FreshFlow();
        const int level = battle.currentLevel.id;
        auto& win = dynamic_cast<UI::WinUI&>(windows().Open(WinName::WinUI));
        GameObject& next = Child(win, "NextButton");
        Seconds(1);
        EXPECT_FALSE(win.nextButton->interactable()) << "hidden at zero scale";
        Tap(next);
        EXPECT_EQ(battle.currentLevel.id, level);
        for (int i = 0; i < 300 && next.transform().localScale().x < 0.05f; ++i) {
            Frames(1);
        }
        EXPECT_TRUE(win.nextButton->interactable());
        Seconds(c.afterShowing);
        Tap(next);
        EXPECT_EQ(battle.currentLevel.id, level + 1);
    }
}

}  // namespace
}  // namespace rg::game::test
