/*
 * Checks how raw pointer and key events become the per-frame state that game code reads. Events
 * are queued straight into Input, or scheduled by frame number through ScriptedInput, and take
 * effect when the next engine frame runs. Each test therefore queues first, runs a frame, then
 * reads touches, pointer flags and keys. Down and up flags hold for a single frame, and an ended
 * touch is readable for one frame before it disappears.
 */
#include <gtest/gtest.h>

#include "engine/platform/Input.h"
#include "support/EngineFixture.h"

namespace rg {
namespace {

using Kind = InputEvent::Kind;

class InputTest : public test::EngineTest {
  protected:
    void SetUp() override {
        // The base set-up must run first because the systems are added to its engine. Input is
        // created before the script, which takes a reference to it.
        EngineTest::SetUp();
        input_ = &engine().AddSystem(std::make_unique<Input>());
        script_ = &engine().AddSystem(std::make_unique<ScriptedInput>(*input_));
    }
    // Neither pointer owns anything: the unique_ptr was handed to the engine, so both are good
    // only while that engine lives.
    Input* input_ = nullptr;
    ScriptedInput* script_ = nullptr;
};

TEST_F(InputTest, PressDragReleaseBecomesTouchPhasesWithDeltas) {
    // Frame by frame: the events queued for it, then what touch 0 should read.
    struct Step {
        std::vector<InputEvent> events;
        int count;
        TouchPhase phase;
        Vec2 position, delta;
        bool down, up;
    };
    // Deltas are measured from the previous frame's position, not from the previous event: two
    // moves from (110, 190) by way of (115, 190) to (130, 180) give (20, -10). The release also
    // moves the touch, from x = 130 to 135, and so reports (5, 0).
    const Step steps[] = {
        {{{Kind::PointerDown, 0, {100, 200}}},
         1,
         TouchPhase::Began,
         {100, 200},
         {0, 0},
         true,
         false},
        {{{Kind::PointerMove, 0, {110, 190}}},
         1,
         TouchPhase::Moved,
         {110, 190},
         {10, -10},
         false,
         false},
        {{{Kind::PointerMove, 0, {115, 190}},
          {Kind::PointerMove, 0, {130, 180}}},  // two moves add up
         1,
         TouchPhase::Moved,
         {130, 180},
         {20, -10},
         false,
         false},
        {{}, 1, TouchPhase::Stationary, {130, 180}, {0, 0}, false, false},
        {{{Kind::PointerUp, 0, {135, 180}}}, 1, TouchPhase::Ended, {135, 180}, {5, 0}, false, true},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        const Step& s = steps[i];
        for (const InputEvent& e : s.events) {
            input_->Queue(e);
        }
        Frames(1);
        ASSERT_EQ(input_->touchCount(), s.count);
        // The reference is taken anew for each step, after the frame has updated the touches.
        const Touch& t = input_->GetTouch(0);
        EXPECT_EQ(t.fingerId, 0);
        EXPECT_EQ(t.phase, s.phase);
        EXPECT_EQ(t.position, s.position);
        EXPECT_EQ(t.deltaPosition, s.delta);
        EXPECT_EQ(input_->GetPointerDown(), s.down);
        EXPECT_EQ(input_->GetPointerUp(), s.up);
    }
    Frames(1);
    EXPECT_EQ(input_->touchCount(), 0);  // an ended touch is gone the frame after
    EXPECT_FALSE(input_->GetPointerUp());
}

TEST_F(InputTest, StrayEventsMakeNoTouch) {
    input_->Queue({Kind::PointerMove, 0, {5, 5}});  // hover without a press
    input_->Queue({Kind::PointerUp, 0, {5, 5}});
    Frames(1);
    EXPECT_EQ(input_->touchCount(), 0);
    // A release without an earlier press must not raise the up flag either.
    EXPECT_FALSE(input_->GetPointerUp());
}

TEST_F(InputTest, TapInOneFrameIsPressedAndReleased) {
    input_->Queue({Kind::PointerDown, 0, {50, 60}});
    input_->Queue({Kind::PointerUp, 0, {50, 60}});
    Frames(1);
    ASSERT_EQ(input_->touchCount(), 1);
    // A touch holds only one phase, so Ended hides the press; the pointer flags must still report
    // both so that a quick tap is not lost.
    EXPECT_EQ(input_->GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input_->GetPointerDown());
    EXPECT_TRUE(input_->GetPointerUp());
    EXPECT_FALSE(input_->pointerHeld());
}

TEST_F(InputTest, SecondFingerIsItsOwnTouch) {
    input_->Queue({Kind::PointerDown, 0, {10, 10}});
    input_->Queue({Kind::PointerDown, 1, {300, 300}});
    Frames(1);
    input_->Queue({Kind::PointerMove, 1, {320, 300}});
    Frames(1);
    ASSERT_EQ(input_->touchCount(), 2);
    // Finger 0 had no event this frame, and the movement of finger 1 must not leak into it.
    EXPECT_EQ(input_->GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input_->GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(input_->GetTouch(1).deltaPosition, Vec2(20, 0));
    EXPECT_EQ(input_->pointerPosition(), Vec2(10, 10));  // the primary pointer is touch 0
}

TEST_F(InputTest, ScriptFeedsEventsOnTheirFrames) {
    // Script frames count from 1, so an event set for frame 2 shows after the second Frames(1) and
    // not after the first.
    script_->PressKey(2, Key::Space);
    script_->Release(4, {40, 40});  // scheduled out of order on purpose
    script_->Press(3, {30, 30});
    Frames(1);
    EXPECT_FALSE(input_->GetKeyDown(Key::Space));
    Frames(1);
    EXPECT_TRUE(input_->GetKeyDown(Key::Space));
    EXPECT_FALSE(input_->GetKeyDown(Key::Escape));
    Frames(1);
    EXPECT_FALSE(input_->GetKeyDown(Key::Space));  // pressed this frame only
    EXPECT_TRUE(input_->GetPointerDown());
    Frames(1);
    EXPECT_TRUE(input_->GetPointerUp());
    // No move was scripted; the delta comes from the release point alone, (40, 40) minus (30, 30).
    EXPECT_EQ(input_->GetTouch(0).deltaPosition, Vec2(10, 10));
    EXPECT_TRUE(script_->finished());
}

}  // namespace
}  // namespace rg
