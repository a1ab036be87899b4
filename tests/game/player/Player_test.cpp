/*
 * Exercises a whole player rig built from its content template: health and death, the shared
 * instance, and the view turned by dragging. The health tests count the callbacks that RigTest
 * hooks into the rig's links. The drag tests queue a pointer event and run a frame after each one,
 * then compare the view's offset in degrees from the start rotation.
 */
#include <gtest/gtest.h>

#include "engine/math/Rotation.h"
#include "game/player/RigFixture.h"

namespace rg::test {
namespace {

using game::Player;
using game::PlayerViewMove;

class PlayerTest : public RigTest {};

TEST_F(PlayerTest, HealthDiesOnceBelowZeroAndThenIgnoresDamage) {
    Player& player = MakeRig();
    // A new rig has 10 health, so this lands exactly on zero, which still counts as alive. Only a
    // result below zero kills, and the stored value is then held at 0.
    player.ChangeHp(-10);
    EXPECT_EQ(player.hp, 0);
    EXPECT_FALSE(player.isDie);
    EXPECT_EQ(losses_, 0);

    player.ChangeHp(-1);
    EXPECT_EQ(player.hp, 0);
    EXPECT_TRUE(player.isDie);
    EXPECT_EQ(losses_, 1);
    // The fatal hit flashes as well: one flash for -10 and one for -1.
    EXPECT_EQ(hurtFlashes_, 2);

    player.ChangeHp(-3);
    // Healing is ignored after death just as damage is, so health stays at 0 until the rig is
    // reset.
    player.ChangeHp(5);
    EXPECT_EQ(player.hp, 0);
    EXPECT_EQ(losses_, 1);
    EXPECT_EQ(hurtFlashes_, 2);
}

TEST_F(PlayerTest, OnlyDamageFlashesAndHealingHasNoCap) {
    Player& player = MakeRig();
    player.ChangeHp(0);
    player.ChangeHp(4);
    EXPECT_EQ(hurtFlashes_, 0);
    EXPECT_EQ(player.hp, 14);
}

TEST_F(PlayerTest, ResetRevivesButLeavesHealthToResetHp) {
    Player& player = MakeRig();
    player.ChangeHp(-11);
    ASSERT_TRUE(player.isDie);
    // Reviving takes both calls: Reset clears only the death flag, and ResetHp brings the health
    // back.
    player.Reset();
    EXPECT_FALSE(player.isDie);
    EXPECT_EQ(player.hp, 0);
    player.ResetHp();
    EXPECT_EQ(player.hp, Player::MaxHp);
}

TEST_F(PlayerTest, NewerRigReplacesTheInstance) {
    Player& first = MakeRig();
    // The first rig is not destroyed, so creating the second one is enough to take over the
    // instance.
    Player& second = MakeRig();
    EXPECT_NE(&first, &second);
    EXPECT_EQ(Player::Instance(), &second);
}

struct DragCase {
    const char* name;
    float fieldOfView;
    Vec2 drag;  // pixels, y up
    Vec3 expected;
};

class ViewDragTest : public RigTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ViewDragTest, DragTurnsByFieldOfViewFactorAndClamps) {
    const DragCase& c = GetParam();
    Player& player = MakeRig();
    PlayerViewMove& view = *player.playerViewMove.get();
    // With speed 1 and a field of view of 60, one pixel of drag turns the view by one degree.
    view.moveSpeed = 1;
    Frames(1);
    camera().fieldOfView = c.fieldOfView;
    Press();
    Frames(1);
    DragBy(c.drag);
    Frames(1);
    EXPECT_NEAR(view.moveOffset.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(view.moveOffset.y, c.expected.y, 1e-3f);
    const Quat expected = QuatFromEuler(view.startRotation + c.expected);
    EXPECT_LT(AngleBetween(player.transform().rotation(), expected), 1e-2f);
}

// The field of view scales a drag before the clamp: 20 pixels give 20 degrees at 60 but 10 at 40,
// so 100 pixels at 40 still come to 50 and are cut to 30. Dragging up lowers the x angle, and
// dragging right raises the y angle.
INSTANTIATE_TEST_SUITE_P(
    Drags, ViewDragTest,
    ::testing::Values(DragCase{"Up100AtFov60ClampsTo30", 60, Vec2(0, 100), Vec3(-30, 0, 0)},
                      DragCase{"Up20AtFov60", 60, Vec2(0, 20), Vec3(-20, 0, 0)},
                      DragCase{"Up20AtFov40MovesHalf", 40, Vec2(0, 20), Vec3(-10, 0, 0)},
                      DragCase{"Up100AtFov40StillClamps", 40, Vec2(0, 100), Vec3(-30, 0, 0)},
                      DragCase{"RightTurnsYaw", 60, Vec2(12, 0), Vec3(0, 12, 0)},
                      DragCase{"LeftClampsYaw", 60, Vec2(-80, 0), Vec3(0, -30, 0)}),
    [](const auto& info) { return info.param.name; });

TEST_F(PlayerTest, LockedViewIgnoresDragsAndNeedsANewPressAfterwards) {
    Player& player = MakeRig();
    PlayerViewMove& view = *player.playerViewMove.get();
    view.moveSpeed = 1;
    view.limitMove = true;
    const Quat before = player.transform().rotation();
    Press();
    Frames(1);
    DragBy(Vec2(0, 10));
    Frames(1);
    EXPECT_EQ(view.moveOffset, Vec3(0, 0, 0));
    EXPECT_EQ(player.transform().rotation(), before);

    // Unlocked while the same press goes on: its drags do not count.
    view.limitMove = false;
    DragBy(Vec2(0, 10));
    Frames(1);
    EXPECT_EQ(view.moveOffset, Vec3(0, 0, 0));

    Release();
    Frames(1);
    Press();
    Frames(1);
    DragBy(Vec2(0, 10));
    Frames(1);
    // Only the last 10 pixels count. The 20 dragged during the earlier press are dropped, not
    // saved up for later.
    EXPECT_NEAR(view.moveOffset.x, -10, 1e-3f);
}

TEST_F(PlayerTest, ViewClampRunsAfterOtherFrameWork) {
    Player& player = MakeRig();
    PlayerViewMove& view = *player.playerViewMove.get();
    // No pointer is pressed here, so the clamp has to work without a drag. It limits x and y to 30
    // degrees either way and leaves z alone.
    view.moveOffset = Vec3(-45, 50, 7);  // as a recoil tween might leave it
    Frames(1);
    EXPECT_EQ(view.moveOffset, Vec3(-30, 30, 7));
}

}  // namespace
}  // namespace rg::test
