// Runs the executable in a window, has it write a screenshot, and checks the scene in its pixels.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/ShowcaseScene.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "support/EngineFixture.h"
#include "support/PngImage.h"

namespace rg {
namespace {

namespace sc = app::showcase;

float Distance(const Vec3& a, const Color& b) {
    return glm::length(a - Vec3(b.r, b.g, b.b));
}

class ScreenshotTest : public test::EngineTest {
  protected:
    static void SetUpTestSuite() {
        if (!std::getenv("DISPLAY")) {
            return;
        }
        path_ = (std::filesystem::temp_directory_path() /
                 ("railguard_showcase_" + std::to_string(getpid()) + ".png"))
                    .string();
        std::filesystem::remove(path_);
        const std::string cmd = std::string(RG_BINARY_DIR) +
                                "/app/railguard --showcase --screenshot " + path_ +
                                " --frames 30 --fps 120";
        exitCode_ = std::system(cmd.c_str());
        shot_ = test::PngImage::Read(path_);
        std::filesystem::remove(path_);
    }
    void SetUp() override {
        if (!std::getenv("DISPLAY")) {
            GTEST_SKIP() << "needs a display (./run-tests starts one)";
        }
        EngineTest::SetUp();
        ASSERT_EQ(exitCode_, 0);
        ASSERT_GT(shot_.width, 0) << "no PNG at " << path_;
        // The same camera, headless, tells where things land on a screen of the shot's size.
        engine().AddSystem(std::make_unique<Screen>(shot_.width, shot_.height));
        GameObject& o = engine().CreateObject("Camera");
        o.transform().SetPosition(sc::kCameraPosition);
        camera_ = &o.AddComponent<Camera>();
        camera_->fieldOfView = sc::kFieldOfView;
    }
    Vec3 PixelOf(const Vec3& world) const {
        const Vec3 s = camera_->WorldToScreenPoint(world);
        return shot_.At(s.x, s.y);
    }
    static inline std::string path_;
    static inline int exitCode_ = -1;
    static inline test::PngImage shot_;
    Camera* camera_ = nullptr;
};

TEST_F(ScreenshotTest, ShowsBackgroundBlockFogAndTitle) {
    // Sky above the horizon, well clear of the blocks and the title.
    EXPECT_LT(Distance(shot_.At(shot_.width * 0.5f, shot_.height * 0.7f), sc::kBackground), 0.03f);

    // The red block at its projected place, lit but still plainly red.
    const Vec3 red = PixelOf(sc::kRedBlock);
    EXPECT_GT(red.r, 0.4f);
    EXPECT_LT(red.g, 0.2f);
    EXPECT_LT(red.b, 0.2f);

    // Two blocks of one white material: the far one is darkened towards the fog colour.
    const Vec3 nearWhite = PixelOf(sc::kNearWhiteBlock);
    const Vec3 farWhite = PixelOf(sc::kFarWhiteBlock);
    EXPECT_GT(nearWhite.r + nearWhite.g + nearWhite.b, 1.5f);
    EXPECT_LT(farWhite.r + farWhite.g + farWhite.b,
              0.5f * (nearWhite.r + nearWhite.g + nearWhite.b));
    EXPECT_LT(Distance(farWhite, sc::kFogColor), Distance(nearWhite, sc::kFogColor));

    // The title's pixels in its colour, around its place on the canvas (scaled to the window).
    const float scale = std::min(shot_.width / 1080.0f, shot_.height / 1920.0f);
    const Vec2 centre = Vec2(shot_.width, shot_.height) * 0.5f + sc::kTitleCentre * scale;
    int titlePixels = 0;
    for (int y = -60; y <= 60; ++y) {
        for (int x = -250; x <= 250; ++x) {
            titlePixels += Distance(shot_.At(centre.x + x, centre.y + y), sc::kTitleColor) < 0.1f;
        }
    }
    EXPECT_GT(titlePixels, 1500);
    int elsewhere = 0;  // the same colour does not turn up in the sky below the title
    for (int x = -250; x <= 250; ++x) {
        elsewhere += Distance(shot_.At(centre.x + x, centre.y - 200), sc::kTitleColor) < 0.1f;
    }
    EXPECT_EQ(elsewhere, 0);
}

struct RunResult {
    int exitCode = -1;
    std::string output;
};

RunResult RunCommand(const std::string& arguments) {
    RunResult r;
    const std::string cmd = arguments + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) {
        return r;
    }
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) {
        r.output += buffer;
    }
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(ExecutableTest, FailuresAreReportedWithTheirExitCodes) {
    const std::string exe = std::string(RG_BINARY_DIR) + "/app/railguard";
    struct Case {
        const char* name;
        std::string command;
        int exitCode;
        const char* says;
    };
    const Case cases[] = {
        {"no display: SDL's message, exit 1",
         "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 " + exe + " --frames 1", 1,
         "x11 not available"},
        {"a screenshot needs a window", exe + " --headless --screenshot x.png", 2, "Usage"},
        {"headless runs its frames and ends well",
         exe + " --headless --frames 5 --save-dir " +
             (std::filesystem::temp_directory_path() /
              ("railguard_headless_" + std::to_string(getpid())))
                 .string(),
         0, "silent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult r = RunCommand(c.command);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

}  // namespace
}  // namespace rg
