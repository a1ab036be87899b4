// The kill-streak tips of the battle HUD on its real template: the shown streak catches up with
// the kills one step every 0.1 s, a lone kill shows nothing, and the streak ends 1 s after the
// last tip.
#include <gtest/gtest.h>

#include "engine/ui/AlphaGroup.h"
#include "game/ui/PlayUI.h"
#include "game/ui/WindowFixture.h"

namespace rg::game::test {
namespace {

using UI::WinName;

class KillTipsTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        MakeRig();
        hud_ = &dynamic_cast<UI::PlayUI&>(windows().Open(WinName::PlayUI));
        Frames(1);
    }
    UI::KillTipTools& tips() { return hud_->killTipTools; }
    void Kills(int n) {
        for (int i = 0; i < n; ++i) {
            tips().AddKillCount(HurtType::Bullet);
        }
    }
    std::string SmallTip() { return tips().countText->text(); }
    std::string BigTip() { return tips().countText2->text(); }
    float SmallTipX() { return tips().contentRect->anchoredPosition().x; }
    float BigTipAlpha() { return tips().canvasGroup2->alpha; }
    bool SmallTipIn() { return SmallTipX() == UI::KillTipTools::kSmallTipX; }

    /// Return every quad drawn under `root` that reaches past the screen's edges, as text.
    std::string QuadsOffScreen(Transform& root) {
        std::string off;
        std::vector<SpriteDraw> draws;
        UiSystem& ui = *engine().GetSystem<UiSystem>();
        std::vector<Transform*> open{&root};
        while (!open.empty()) {
            Transform* t = open.back();
            open.pop_back();
            if (!t->gameObject().activeInHierarchy()) {
                continue;
            }
            for (Graphic* g : t->gameObject().GetComponents<Graphic>()) {
                draws.clear();
                g->AppendDraws(ui, draws);
                for (const SpriteDraw& d : draws) {
                    for (const Vec2& c : d.corners) {
                        if (c.x < -0.5f || c.y < -0.5f || c.x > kWidth + 0.5f ||
                            c.y > kHeight + 0.5f) {
                            off += t->gameObject().name() + " at (" + std::to_string(c.x) + ", " +
                                   std::to_string(c.y) + ") ";
                        }
                    }
                }
            }
            for (size_t i = 0; i < t->childCount(); ++i) {
                open.push_back(&t->GetChild(i));
            }
        }
        return off;
    }

    UI::PlayUI* hud_ = nullptr;
};

TEST_F(KillTipsTest, TwoKillsInOneFrameShowTheSmallTipWithTwoAfterOneFrame) {
    Kills(2);
    EXPECT_FALSE(SmallTipIn());  // nothing before the next frame
    Frames(1);
    EXPECT_TRUE(SmallTipIn());
    EXPECT_EQ(tips().contentRect->anchoredPosition().y, UI::KillTipTools::kSmallTipY);
    EXPECT_EQ(SmallTip(), "Kill X <size=110>2</size>");
    EXPECT_EQ(BigTipAlpha(), 0.0f);
    // The streak scores 0 for its first kill and 5 for its second at the first level.
    EXPECT_EQ(Battle::BattleValueController::Instance().killScore, 5);
}

TEST_F(KillTipsTest, EveryTipStaysOnScreenWhileItPopsInAndClimbs) {
    for (int kills : {2, 4, 5, 12, 105}) {  // a three-digit streak too
        SCOPED_TRACE(std::to_string(kills) + " kills in one frame");
        Kills(kills);
        for (int frame = 0; frame < 6 * kills + 20; ++frame) {
            Frames(1);
            const bool big = tips().currentShowCount >= UI::KillTipTools::kBigTipCount;
            Transform& shown = big ? tips().content2->transform() : tips().content->transform();
            ASSERT_EQ(QuadsOffScreen(shown), "")
                << "frame " << frame << ", streak shown " << tips().currentShowCount;
        }
        Seconds(2);  // the streak ends and the tips leave
    }
}

TEST_F(KillTipsTest, SixKillsInOneFrameJumpToTheBigTipWithFiveThenSixAStepLater) {
    Kills(6);
    Frames(1);
    EXPECT_EQ(tips().currentShowCount, 5);
    EXPECT_EQ(BigTip(), "X <size=150>5</size>");
    EXPECT_EQ(BigTipAlpha(), 1.0f);
    Seconds(0.1);
    EXPECT_EQ(BigTip(), "X <size=150>6</size>");
    Seconds(0.3);
    EXPECT_EQ(BigTip(), "X <size=150>6</size>");  // caught up: no further steps
    EXPECT_FALSE(tips().isOnShow);
}

TEST_F(KillTipsTest, TheShownStreakClimbsOneStepEveryTenthOfASecond) {
    Kills(4);
    std::vector<std::string> shown;
    for (int step = 0; step < 4; ++step) {
        Frames(step == 0 ? 1 : 6);
        shown.push_back(SmallTip());
    }
    EXPECT_EQ(shown,
              (std::vector<std::string>{"Kill X <size=110>2</size>", "Kill X <size=110>3</size>",
                                        "Kill X <size=110>4</size>", "Kill X <size=110>4</size>"}));
    EXPECT_TRUE(tips().queue.size() == 1u);  // each small tip took one kill's cause
}

TEST_F(KillTipsTest, ALoneKillShowsNoTipAndStaysCountedUntilTheNextKill) {
    Kills(1);
    Seconds(3);
    EXPECT_FALSE(SmallTipIn());
    EXPECT_EQ(BigTipAlpha(), 0.0f);
    EXPECT_EQ(tips().currentCount, 1);

    Kills(1);
    Frames(1);
    EXPECT_TRUE(SmallTipIn());
    EXPECT_EQ(SmallTip(), "Kill X <size=110>2</size>");
}

TEST_F(KillTipsTest, TheStreakEndsASecondAfterTheLastTipAndTheTipsLeave) {
    Kills(5);
    Frames(1);  // the big tip with 5; the small tip was never shown
    Kills(1);
    Seconds(0.5);
    EXPECT_EQ(tips().currentCount, 6);
    Seconds(0.6);  // 1 s after the last tip
    EXPECT_EQ(tips().currentCount, 0);
    EXPECT_EQ(tips().currentShowCount, 1);
    Seconds(0.3);
    EXPECT_NEAR(BigTipAlpha(), 0.0f, 1e-4f);
    EXPECT_NEAR(tips().content2.get()->transform().localScale().x, 1.2f, 1e-4f);

    Kills(2);  // a new streak starts from 1
    Frames(1);
    EXPECT_EQ(SmallTip(), "Kill X <size=110>2</size>");
    Seconds(1.2);
    EXPECT_NEAR(SmallTipX(), UI::KillTipTools::kSlideOutX, 1e-3f);  // slid out again
}

TEST_F(KillTipsTest, AStreakResumedWhileTheSmallTipSlidesOutBringsItBackToStay) {
    Kills(2);
    Frames(1);
    Seconds(1.0);  // the streak ends; the tip starts to slide out
    Frames(3);
    EXPECT_GT(SmallTipX(), UI::KillTipTools::kSmallTipX);
    Kills(2);
    Frames(1);
    Seconds(0.3);
    EXPECT_TRUE(SmallTipIn());
}

}  // namespace
}  // namespace rg::game::test
