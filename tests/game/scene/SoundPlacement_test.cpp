/*
 * Places sounds around one tilted, turned listener and checks the pan, from -1 on the left to 1 on
 * the right, and the gain that falls with distance.
 */
#include <gtest/gtest.h>

#include "engine/math/Rotation.h"
#include "game/scene/SoundPlacement.h"
#include "support/EngineFixture.h"

namespace rg::game::test {
namespace {

using SoundPlacementTest = rg::test::EngineTest;

TEST_F(SoundPlacementTest, ASoundIsPannedByItsBearingAndQuieterFurtherOff) {
    Transform& listener = engine().CreateObject("Camera").transform();
    listener.SetPosition(Vec3(0, 1.6f, 0));
    listener.SetRotation(QuatFromEuler(Vec3(20, 90, 0)));  // facing +x, tilted down
    // The expected gains fit 10 divided by the distance, held between kFarthestGain and 1: 40 away
    // gives 0.25. For (8, 1.6, -8) the distance is 11.31, so 0.884. Its pan uses 8 to the side and
    // 8 * cos(20) = 7.52 ahead: 8 / 10.98 = 0.729.
    struct Case {
        const char* what;
        Vec3 at;
        float pan, gain;
    };
    // Facing +x, the listener's right is -z.
    const Case cases[] = {
        {"ahead, near", Vec3(5, 1.6f, 0), 0, 1},
        {"on the left", Vec3(0, 1.6f, 8), -1, 1},
        {"on the right", Vec3(0, 1.6f, -8), 1, 1},
        {"ahead and to the right", Vec3(8, 1.6f, -8), 0.729f, 0.884f},  // the tilt shortens "ahead"
        {"behind", Vec3(-6, 1.6f, 0), 0, 1},
        {"far ahead", Vec3(40, 1.6f, 0), 0, 0.25f},
        {"across the level", Vec3(400, 1.6f, 0), 0, kFarthestGain},
        {"on the listener", Vec3(0, 1.6f, 0), 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SoundPlacement p = PlaceSound(listener, c.at);
        EXPECT_NEAR(p.pan, c.pan, 0.02f);
        EXPECT_NEAR(p.gain, c.gain, 0.01f);
    }
}

}  // namespace
}  // namespace rg::game::test
