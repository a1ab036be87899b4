/*
 * Puts the rifle in the hands of a test rig, holds and releases the trigger through the player's
 * fire control, and checks when it shoots and what the view, zoom, model and crosshair do
 * meanwhile. The fixture builds the rig, picks the rifle and keeps a typed pointer to it. Tests
 * alternate input calls with simulated time, then read the ammunition count, the camera or the
 * gun's views. Time moves in whole frames, so the checks around the 0.7 s a first shot needs (0.5
 * s of hold, then 0.2 s of rest) leave a small margin.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "game/player/RigFixture.h"
#include "game/weapons/BuQiang.h"
#include "game/weapons/BuQiangAimView.h"
#include "game/weapons/BuQiangGunView.h"

namespace rg::test {
namespace {

using game::BuQiang;
using game::WeaponType;

class RifleTest : public RigTest {
  protected:
    static constexpr int kHitboxLayer = 20;
    static constexpr float kAhead = 30;  // units in front of the camera

    void SetUp() override {
        RigTest::SetUp();
        MakeRig();
        weapon().ChangeWeapon(WeaponType::BuQiang);
        rifle_ = dynamic_cast<BuQiang*>(fire().currentGun);
        ASSERT_NE(rifle_, nullptr);
        Frames(1);
    }
    /// Return how many shots the rifle has fired (its count starts at -1 and only falls).
    int Shots() const { return -1 - rifle_->currentBulletCount.value(); }
    /// Hold for `seconds` and return the shots fired meanwhile.
    int HoldFor(double seconds) {
        // Works by difference, so earlier shots do not count. It only lets time pass: the caller
        // must have called StartHold.
        const int before = Shots();
        Seconds(seconds);
        return Shots() - before;
    }
    game::BuQiangGunView& model() {
        return *dynamic_cast<game::BuQiangGunView*>(rifle_->view.get());
    }
    game::BuQiangAimView& crosshair() {
        return *dynamic_cast<game::BuQiangAimView*>(rifle_->aim->gunAimView.get());
    }

    BuQiang* rifle_ = nullptr;
};

TEST_F(RifleTest, FiresOnlyAfterHoldAndRestOnALiveTarget) {
    struct Case {
        const char* name;
        bool makeTarget;
        bool dead;
        bool contractOnParent;
        int shotsIn1s;
    };
    const Case cases[] = {
        {"empty sky", false, false, false, 0},
        {"dead unit", true, true, false, 0},
        {"live unit", true, false, false, 1},
        {"contract on an ancestor", true, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* placed = nullptr;
        if (c.makeTarget) {
            if (c.contractOnParent) {
                // The collider sits on the child and the target contract on its parent, so a shot
                // comes only if the rifle looks up the hierarchy from what it aims at.
                GameObject& unit = engine().CreateObject("Unit");
                unit.AddComponent<TestTarget>();
                GameObject& part = engine().CreateObject("Arm", &unit.transform());
                part.SetLayer(kHitboxLayer);
                part.transform().SetPosition(Vec3(0, 0, kAhead));
                part.AddComponent<BoxCollider>();
                placed = &unit;
            } else {
                TestTarget* t = MakeTarget(Vec3(0, 0, kAhead), kHitboxLayer);
                t->dead = c.dead;
                placed = &t->gameObject();
            }
        }
        fire().StartHold();
        // 0.68 s ends just short of the 0.7 s needed; the next 0.32 s bring the total to 1 s, room
        // for one shot.
        EXPECT_EQ(HoldFor(0.68), 0) << "not before 0.5 s of hold and 0.2 s of rest";
        EXPECT_EQ(HoldFor(0.32), c.shotsIn1s);
        fire().OnCancelHold();
        // Hold time outlasts a release, so without this reset the next case would begin with its
        // 0.5 s already served.
        rifle_->timer = 0;
        if (placed) {
            engine().Destroy(*placed);
        }
        Frames(1);
    }
}

TEST_F(RifleTest, MovingToAnotherTargetRestartsTheRest) {
    // Both targets share one spot and are swapped by activation, so the aim never moves.
    TestTarget* first = MakeTarget(Vec3(0, 0, kAhead), kHitboxLayer);
    TestTarget* second = MakeTarget(Vec3(0, 0, kAhead), kHitboxLayer);
    second->gameObject().SetActive(false);
    fire().StartHold();
    Seconds(0.65);  // 0.15 s resting on the first
    first->gameObject().SetActive(false);
    second->gameObject().SetActive(true);
    // A carried rest would reach 0.15 + 0.15 = 0.3 s and fire here; restarted, it stands at 0.15
    // s, and the next 0.1 s takes it past 0.2 s.
    EXPECT_EQ(HoldFor(0.15), 0) << "the first target's rest does not carry over";
    EXPECT_EQ(HoldFor(0.1), 1);
}

TEST_F(RifleTest, HoldTimeSurvivesARelease) {
    MakeTarget(Vec3(0, 0, kAhead), kHitboxLayer);
    fire().StartHold();
    Seconds(0.4);
    fire().OnCancelHold();
    Frames(5);
    fire().StartHold();
    // 0.4 + 0.27 = 0.67 s is short of 0.7 s, and 0.08 s more passes it. Had the release cleared
    // the timer, 0.35 s would give no shot.
    EXPECT_EQ(HoldFor(0.27), 0);
    EXPECT_EQ(HoldFor(0.08), 1) << "about 0.1 s to reach 0.5 s, then 0.2 s of rest";
}

TEST_F(RifleTest, ShotSendsABulletKicksTheViewAndNeverReloads) {
    TestTarget* target = MakeTarget(Vec3(0, 0, kAhead), kHitboxLayer);
    game::PlayerViewMove& view = *game::Player::Instance()->playerViewMove.get();
    fire().StartHold();
    // Steps one frame at a time to stop on the frame of the shot, since the kick is soon over. The
    // cap on the engine's frame count ends the loop if no shot comes.
    while (Shots() == 0 && engine().time().frameCount < 200) {
        Frames(1);
    }
    ASSERT_EQ(Shots(), 1);
    Frames(3);
    EXPECT_LT(view.moveOffset.x, 0) << "the kick pitches the view up";
    Seconds(0.3);
    EXPECT_NEAR(view.moveOffset.x, 0, 1e-3f) << "and comes back";
    EXPECT_EQ(target->taken, kRifleDamage);
    EXPECT_FALSE(fire().limitFire());
    EXPECT_FALSE(rifle_->isOnReload());
}

TEST_F(RifleTest, ReleaseDuringTheKickSnapsTheViewBack) {
    MakeTarget(Vec3(0, 0, kAhead), kHitboxLayer);
    game::PlayerViewMove& view = *game::Player::Instance()->playerViewMove.get();
    // A starting offset other than zero tells a return to the earlier view from a reset to zero.
    view.moveOffset = Vec3(0, 0.5f, 5);
    fire().StartHold();
    while (Shots() == 0 && engine().time().frameCount < 200) {
        Frames(1);
    }
    ASSERT_EQ(Shots(), 1);
    Frames(4);
    ASSERT_LT(view.moveOffset.x, 0);
    fire().OnCancelHold();
    EXPECT_EQ(view.moveOffset, Vec3(0, 0.5f, 5));
}

TEST_F(RifleTest, HoldZoomsAndRaisesThenReleaseLowersAtOnce) {
    fire().StartHold();
    Seconds(0.15);
    EXPECT_NEAR(camera().fieldOfView, 40, 1e-3f);
    EXPECT_TRUE(model().gameObject().activeSelf()) << "still rising";
    Seconds(0.1);
    EXPECT_FALSE(model().gameObject().activeSelf()) << "the scope replaced the model";
    EXPECT_TRUE(crosshair().aimImage->activeSelf());
    EXPECT_EQ(model().gun->transform().localPosition(), game::BuQiangGunView::kAimPosition);

    fire().OnCancelHold();
    // Checked with no frame in between: the swap back happens inside the release, while the zoom
    // and the lowering take time.
    EXPECT_TRUE(model().gameObject().activeSelf());
    EXPECT_FALSE(crosshair().aimImage->activeSelf());
    Seconds(0.25);
    EXPECT_NEAR(camera().fieldOfView, 60, 1e-3f);
    EXPECT_EQ(model().gun->transform().localPosition(), model().startPosition);
}

TEST_F(RifleTest, ImmediateCancelBeforeTheModelsFirstFrameTouchesOnlyTheZoom) {
    // A second rig whose rifle model has not had a frame yet.
    MakeRig();
    weapon().ChangeWeapon(WeaponType::BuQiang);
    auto* rifle = dynamic_cast<BuQiang*>(fire().currentGun);
    auto& view = *dynamic_cast<game::BuQiangGunView*>(rifle->view.get());
    view.gun->transform().SetLocalPosition(Vec3(1, 2, 3));
    camera().fieldOfView = 40;
    rifle->CancelHoldImmediately();
    EXPECT_EQ(camera().fieldOfView, 60);
    EXPECT_EQ(view.gun->transform().localPosition(), Vec3(1, 2, 3));
    EXPECT_FALSE(view.isAfterStart);
}

TEST_F(RifleTest, CrosshairArmsSitAtTheirRestDistance) {
    crosshair().currentValue = 100;
    Seconds(2);
    EXPECT_EQ(crosshair().currentValue, crosshair().startValue);
    EXPECT_EQ(crosshair().aims[1]->anchoredPosition(), Vec2(crosshair().startValue, 0));
    EXPECT_EQ(crosshair().aims[3]->anchoredPosition(), Vec2(0, -crosshair().startValue));
}

TEST_F(RifleTest, HitMarksFlyOutAndFadeAndRestartOnTheNextHit) {
    game::BuQiangAimView& view = crosshair();
    ASSERT_EQ(view.hitTips.size(), 4u);
    rifle_->OnHit();
    const float start = view.startValue;
    EXPECT_EQ(view.hitTips[0]->anchoredPosition(), Vec2(-start, -start));
    EXPECT_EQ(view.hitTips[3]->anchoredPosition(), Vec2(start, -start));
    auto alpha = [&](size_t i) {
        return view.hitTips[i]->gameObject().GetComponent<Image>()->color.a;
    };
    EXPECT_EQ(alpha(1), 1.0f);
    Seconds(0.15);
    // The flight ends at 40 on both axes while the marks are still partly visible, so it is
    // shorter than the fade.
    EXPECT_EQ(view.hitTips[1]->anchoredPosition(), Vec2(40, 40));
    EXPECT_GT(alpha(1), 0.0f);
    rifle_->OnHit();  // a new hit puts the marks back and starts over
    EXPECT_EQ(view.hitTips[1]->anchoredPosition(), Vec2(start, start));
    EXPECT_EQ(alpha(1), 1.0f);
    Seconds(0.35);
    EXPECT_EQ(alpha(2), 0.0f);
}

}  // namespace
}  // namespace rg::test
