// The game window under the test display: a full-screen switch leaves a window whose drawable
// size is the surface really drawn into, granted or not (a display with no window manager never
// grants it), and the screen follows it.
#include "engine/platform/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Time.h"
#include "engine/platform/Screen.h"

namespace rg {
namespace {

TEST(WindowTest, AFullScreenSwitchLeavesTheDrawableTheSurfaceReallyHas) {
    if (!std::getenv("DISPLAY")) {
        GTEST_SKIP() << "needs a display (./run-tests starts one)";
    }
    Window window(WindowSettings{.title = "test", .width = 240, .height = 320, .vsync = false});
    Screen screen(window);
    window.ToggleFullscreen();
    if (!window.fullscreen()) {
        // Not granted: back at its own size, not the screen's size it asked for.
        EXPECT_EQ(window.drawableSize(), glm::ivec2(240, 320) * glm::ivec2(window.pixelScale()));
    }
    if (const auto surface = window.surfaceSize()) {
        EXPECT_EQ(window.drawableSize(), *surface) << "the frame fills the surface, no more";
    }
    screen.BeginFrame(Time{});
    EXPECT_EQ(glm::ivec2(screen.width(), screen.height()), window.drawableSize());
    if (window.fullscreen()) {
        window.ToggleFullscreen();
        EXPECT_FALSE(window.fullscreen());
        if (const auto surface = window.surfaceSize()) {
            EXPECT_EQ(window.drawableSize(), *surface);
        }
    }
    screen.BeginFrame(Time{});
    EXPECT_EQ(glm::ivec2(screen.width(), screen.height()), window.drawableSize());
}

}  // namespace
}  // namespace rg

namespace rg {
namespace {

TEST(WindowPlaceTest, APlaceIsHeldWithinTheScreen) {
    const WindowPlace screen{0, 0, 1280, 1024};
    struct Case {
        WindowPlace place, held;
    };
    const Case cases[] = {
        {{100, 40, 540, 960}, {100, 40, 540, 960}},     // fits: kept
        {{3000, 2000, 540, 960}, {740, 64, 540, 960}},  // off the right and the bottom
        {{-400, -50, 540, 960}, {0, 0, 540, 960}},      // off the left and the top
        {{10, 10, 4000, 3000}, {0, 0, 1280, 1024}},     // larger than the screen
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClampToScreen(c.place, screen), c.held) << c.place.x << "," << c.place.y;
    }
    EXPECT_EQ(ClampToScreen({0, 0, 100, 100}, {1280, 0, 1920, 1080}),
              (WindowPlace{1280, 0, 100, 100}))
        << "a second screen's own origin";
}

}  // namespace
}  // namespace rg
