// The bot reacts only to what the player is shown. On a small level of this folder's own
// (levels/HiddenWalker.json) a soldier walks the length of a wall that stands between him and the
// post, then steps out past its end: while the wall hides him the bot's aim never closes on him
// and no shot goes; once he is in the open it turns onto him, and its first shot comes no sooner
// than a person's reaction after he stepped out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>

#include "ScenarioFixture.h"

namespace rg::test {
namespace {

// The level's geometry: the eye above node 0, looking down 10 degrees along +z, and the wall's
// front face and right end.
constexpr float kEyeHeight = 4;
constexpr float kRestPitch = 10;
constexpr float kWallFront = 29.6f;
constexpr float kWallEnd = 2;
constexpr float kShoulders = 1.55f;
// The casual profile's mean reaction, seconds (app/BotSkill.cpp).
constexpr double kReaction = 0.3;

struct Frame {
    long frame = 0;
    float x = 0, z = 0;  // the soldier's feet
    float angle = 0;     // degrees from the view's centre to his shoulders
    int shots = 0;       // rifle shots so far
};

float Degrees(float radians) {
    return radians * 180.0f / 3.14159265f;
}

std::optional<Frame> Read(const Json& shot) {
    for (const Json& unit : shot["units"]) {
        if (unit["camp"] != "Enemy" || unit["isDie"].get<bool>()) {
            continue;
        }
        Frame f;
        f.frame = std::stol(shot["label"].get<std::string>().substr(9));
        f.x = unit["position"][0].get<float>();
        f.z = unit["position"][2].get<float>();
        const float y = unit["position"][1].get<float>() + kShoulders;
        const float yaw = Degrees(std::atan2(f.x, f.z));
        const float down = Degrees(std::atan2(kEyeHeight - y, std::hypot(f.x, f.z)));
        const Json& offset = shot["player"]["moveOffset"];
        f.angle =
            std::hypot(offset[1].get<float>() - yaw, kRestPitch + offset[0].get<float>() - down);
        const Json& sounds = shot["sounds"];
        f.shots = sounds.contains("rifle_shot") ? sounds["rifle_shot"].get<int>() : 0;
        return f;
    }
    return std::nullopt;
}

using BotSightTest = ScenarioTest;

TEST_F(BotSightTest, AimIgnoresASoldierBehindAWallAndReactsOnlyOnceHeStepsOut) {
    const std::filesystem::path content = ContentWithTestLevels();
    const GameRun run = RunScript(R"({ "level": 100003, "seed": 1, "steps": [
      { "wait_until": "window:MainUI", "timeout": 5 },
      { "click": "MainUI.start" },
      { "autoplay_until": "enemies:0", "timeout": 40, "snapshot_every": 1 } ] })",
                                  "--content " + content.string());
    ASSERT_EQ(run.exitCode, 0) << "the bot shot him once he was in the open\n" << run.output;

    std::vector<Frame> frames;
    for (const std::string& label : run.labels) {
        if (const auto f = Read(run.shots.at(label))) {
            frames.push_back(*f);
        }
    }
    ASSERT_FALSE(frames.empty());
    // Where the line from the eye to him crosses the wall's front face: left of its end, with a
    // margin, he is surely hidden; past the end, less a margin, he may be in sight.
    const auto crossing = [](const Frame& f) { return f.x * kWallFront / f.z; };
    int hidden = 0, closeWhileHidden = 0;
    std::optional<Frame> out;
    for (const Frame& f : frames) {
        if (crossing(f) < kWallEnd - 0.4f && !out) {
            ++hidden;
            closeWhileHidden += f.angle < 2.5f ? 1 : 0;
            EXPECT_EQ(f.shots, 0) << "a shot at frame " << f.frame << " while the wall hid him";
        } else if (crossing(f) > kWallEnd - 0.2f && !out) {
            out = f;
        }
    }
    ASSERT_GT(hidden, 3 * 60) << "he walked behind the wall for a few seconds";
    EXPECT_LE(closeWhileHidden, hidden / 20) << "the aim followed him behind the wall";
    ASSERT_TRUE(out) << "he stepped out past the wall's end";

    std::optional<long> firstShot, onHim;
    for (const Frame& f : frames) {
        if (f.frame >= out->frame && !firstShot && f.shots > 0) {
            firstShot = f.frame;
        }
        if (f.frame >= out->frame && !onHim && f.angle < 2.0f) {
            onHim = f.frame;
        }
    }
    ASSERT_TRUE(onHim) << "the aim came onto him once he was in the open";
    EXPECT_LT(*onHim - out->frame, 3 * 60);
    ASSERT_TRUE(firstShot) << "the last snapshot comes before the killing shot lands";
    std::printf(
        "hidden %d frames, aim within 2.5 degrees on %d of them; out at frame %ld, aim on "
        "him %.2f s and first shot %.2f s later\n",
        hidden, closeWhileHidden, out->frame, double(*onHim - out->frame) / 60.0,
        double(*firstShot - out->frame) / 60.0);
    EXPECT_GE(static_cast<double>(*firstShot - out->frame) / 60.0, kReaction)
        << "first shot at frame " << *firstShot << ", he stepped out at frame " << out->frame;
}

}  // namespace
}  // namespace rg::test
