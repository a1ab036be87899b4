// The window's own event path: SDL mouse and keyboard events become touches, keys and quits.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "support/EngineFixture.h"

namespace rg {
namespace {

// Each test pushes made-up events into SDL's queue and then runs a frame, in which Input reads
// them. A push has to come before the frame that is meant to see it.
class SdlInputTest : public test::EngineTest {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) {
            GTEST_SKIP() << "needs a display (./run-tests starts one)";
        }
        EngineTest::SetUp();
        window_ = std::make_unique<Window>(WindowSettings{
            .title = "input", .width = 200, .height = 100, .vsync = false, .hidden = true});
        input_ = &engine().AddSystem(std::make_unique<Input>(*window_));
        // Pumping first moves pending events into the queue, where the flush can drop them.
        // Otherwise they could turn up in the first frame of a test.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // the window's own start-up events
    }
    void TearDown() override {
        // Input was built on the window, so the engine holding it goes first.
        engine_.reset();
        window_.reset();
    }
    // SDL_Event is a union: motion and button events keep their coordinates in different members,
    // so the type decides which one is filled.
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    void PressKey(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    std::unique_ptr<Window> window_;
    Input* input_ = nullptr;
};

TEST_F(SdlInputTest, LeftMouseDragIsTouchZeroWithYUp) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);  // window coordinates count from the top
    Frames(1);
    ASSERT_EQ(input_->touchCount(), 1);
    EXPECT_EQ(input_->GetTouch(0).phase, TouchPhase::Began);
    // The window is 100 high, so 20 from the top is 100 - 20 = 80 from the bottom.
    EXPECT_EQ(input_->GetTouch(0).position, Vec2(10, 80));
    Mouse(SDL_MOUSEMOTION, 30, 10);
    Frames(1);
    EXPECT_EQ(input_->GetTouch(0).phase, TouchPhase::Moved);
    // From (10, 80) to (30, 90) with y up: 20 right, 10 up.
    EXPECT_EQ(input_->GetTouch(0).deltaPosition, Vec2(20, 10));
    Mouse(SDL_MOUSEBUTTONUP, 30, 10);
    Frames(1);
    EXPECT_EQ(input_->GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input_->GetPointerUp());
}

TEST_F(SdlInputTest, KeysAndQuitRequests) {
    PressKey(SDLK_F11);
    Frames(1);
    EXPECT_TRUE(input_->fullscreenRequested());
    EXPECT_FALSE(engine().quitRequested());
    PressKey(SDLK_ESCAPE);  // opens nothing yet, and does not quit
    Frames(1);
    EXPECT_TRUE(input_->GetKeyDown(Key::Escape));
    EXPECT_FALSE(engine().quitRequested());
    // Ctrl has to travel in the event itself, because pushing an event does not change SDL's own
    // keyboard state.
    PressKey(SDLK_q, KMOD_LCTRL);
    Frames(1);
    EXPECT_TRUE(engine().quitRequested());
}

TEST_F(SdlInputTest, WindowCloseQuits) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    Frames(1);
    EXPECT_TRUE(engine().quitRequested());
}

}  // namespace
}  // namespace rg
