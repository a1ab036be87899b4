/*
 * Follows a pig from the shot to the paid coin. The pig leaves at once and an effect appears in
 * its place; a coin then moves from the effect into a window and flies to that window's coin
 * position. Which window is shown decides whether the arrival pays. The tests count frames to look
 * at the stages one after another.
 */
#include "game/ai/AIPig.h"

#include <gtest/gtest.h>

#include "engine/physics/RaycastHit.h"
#include "game/ai_support/AIFixture.h"

namespace rg::test {
namespace {

using game::AICamp;
using game::AIPig;

class AIPigTest : public AITest {
  protected:
    void SetUp() override {
        AITest::SetUp();
        // Empty templates are enough, because the tests look only at names, parents and positions.
        // The coin is loaded by its path UI/Coin but found in the scene as FlyingCoin.
        Write("GetCoin.json", R"({"kind": "template", "name": "GetCoin"})");
        Write("UI/Coin.json", R"({"kind": "template", "name": "FlyingCoin"})");
        hud_ = &engine().CreateObject("PlayUI").transform();
        result_ = &engine().CreateObject("WinUI").transform();
        // The battle window starts as the one shown; a test that wants the result window clears
        // that flag itself.
        battle().windows = {hud_, true, Vec3(100, 200, 0), result_, Vec3(-100, 50, 0)};
    }
    AIPig& Pig(Vec3 at) {
        AIPig& pig = Unit<AIPig>(AICamp::Friend, at);
        // Set by hand, since this pig is not built from a template that would fill the field.
        pig.coinTemplate = ResourcePath{"UI/Coin"};
        return pig;
    }
    Transform* hud_ = nullptr;
    Transform* result_ = nullptr;
};

TEST_F(AIPigTest, PigShotInBattlePaysFiveCoinsWhenItsCoinReachesTheHud) {
    AIPig& pig = Pig({3, 0, 4});
    Frames(1);
    const ObjectRef body(&pig.gameObject());
    pig.Hurt(1000, RaycastHit{});
    EXPECT_TRUE(battle().kills.empty()) << "a pig is no kill";
    EXPECT_TRUE(registry().list.empty());
    EXPECT_EQ(battle().goldSounds, 1);
    GameObject* effect = engine().Find("GetCoin");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->transform().position(), Vec3(3, 0, 4));
    Frames(1);
    EXPECT_FALSE(body.get()) << "the pig vanishes at once";
    // Now 49 frames, or 0.82 s, after the shot: the coin hangs under the HUD and the effect it
    // came from is gone.
    Frames(48);  // 0.8 s: the coin leaves the effect
    ASSERT_EQ(hud_->childCount(), 1u);
    EXPECT_EQ(engine().Find("GetCoin"), nullptr);
    Frames(23);  // 1.2 s
    EXPECT_EQ(battle().coins, 0) << "still flying";
    // 81 frames make 1.35 s. The coins are credited on arrival, somewhere between this and the
    // check at 1.2 s, and not when the pig is shot.
    Frames(9);
    EXPECT_EQ(battle().coins, AIPig::kCoinValue);
    EXPECT_EQ(engine().Find("FlyingCoin"), nullptr);
}

TEST_F(AIPigTest, CoinFlyingToTheResultWindowPaysNothing) {
    AIPig& pig = Pig({0, 0, 0});
    Frames(1);
    // Must be cleared before the coin picks its window.
    battle().windows.playUIShown = false;  // the win window has opened
    pig.ChangeToCoin();
    Frames(50);
    EXPECT_EQ(result_->childCount(), 1u);
    EXPECT_EQ(hud_->childCount(), 0u);
    // After 110 frames the flight is over and the coin is gone, so the zero does not come from
    // looking too early.
    Frames(60);
    EXPECT_EQ(battle().coins, 0);
    EXPECT_EQ(result_->childCount(), 0u);
}

TEST_F(AIPigTest, PigTurnsIntoACoinOnlyOnce) {
    AIPig& pig = Pig({0, 0, 0});
    Frames(1);
    pig.ChangeToCoin();
    // The pig's object still exists within this frame, so the repeated calls do reach it and must
    // be ignored.
    pig.Hurt(1000, RaycastHit{});
    pig.ChangeToCoin();
    // Two seconds are enough for a second coin to arrive and double the sum.
    Frames(120);
    EXPECT_EQ(battle().goldSounds, 1);
    EXPECT_EQ(battle().coins, AIPig::kCoinValue);
}

}  // namespace
}  // namespace rg::test
