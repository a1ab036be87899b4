/*
 * Builds the shipped start scene in the fixture's engine and checks what is then found through
 * TryInstance, Instance or a lookup by object name. The scene must be instantiated before any of
 * these lookups, since they are expected to find its objects. Null checks that end the test come
 * before the pointers are used.
 */
#include <gtest/gtest.h>

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "game/battle/GamePlay.h"
#include "game/core/Config.h"
#include "game/scene/AudioManager.h"
#include "game/scene/SceneStyleController.h"
#include "support/EngineFixture.h"

namespace rg::game {
namespace {

class StartSceneTest : public rg::test::EngineTest {};

TEST_F(StartSceneTest, ShippedStartSceneHoldsTheHostsAndTheirTuning) {
    Resources resources;
    InstantiateScene(*resources.LoadScene("Scenes/Start"));
    ASSERT_NE(GamePlay::TryInstance(), nullptr);
    const Config* config = Config::TryInstance();
    ASSERT_NE(config, nullptr);
    // Both components must sit on the same game object, so moving one of them elsewhere in the
    // scene fails here.
    EXPECT_EQ(&config->gameObject(), &GamePlay::TryInstance()->gameObject());
    for (const Curve* curve : {&config->timeScaleCurve, &config->lastBulletTimeScaleCurve,
                               &config->hurtCurve, &config->playerLoseCurve}) {
        EXPECT_FALSE(curve->empty());
    }
    // The slow motion goes deep and comes back to full speed; the fall ends on the floor.
    const Curve& slow = config->timeScaleCurve;
    // The sample times come from the curve itself, so the curve may be stretched or shifted freely
    // as long as it reads 0 at both ends and 1 halfway.
    EXPECT_FLOAT_EQ(slow.Evaluate(slow.beginTime()), 0.0f);
    EXPECT_FLOAT_EQ(slow.Evaluate(slow.endTime()), 0.0f);
    EXPECT_FLOAT_EQ(slow.Evaluate(0.5f * (slow.beginTime() + slow.endTime())), 1.0f);
    EXPECT_FLOAT_EQ(config->playerLoseCurve.Evaluate(config->playerLoseCurve.endTime()), 1.0f);

    ASSERT_NE(SceneStyleController::TryInstance(), nullptr);
    EXPECT_EQ(SceneStyleController::TryInstance()->dimian, "dimian");
    EXPECT_EQ(SceneStyleController::TryInstance()->zhuZi, "zhuZi");

    AudioManager* audio = AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(audio->effectAudioSource);
    // Ends the test on a wrong size, because the loop below indexes four entries.
    ASSERT_EQ(audio->audioInfos.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        // The order of the list matters: entry i must carry the enum value i, and its clip must be
        // the text AduioNameText gives for that value.
        EXPECT_EQ(static_cast<int>(audio->audioInfos[i].aduioName), i);
        EXPECT_EQ(audio->audioInfos[i].audioClip, AduioNameText(static_cast<AduioName>(i)));
    }
    GameObject* aim = engine().Find("AimContent");
    ASSERT_NE(aim, nullptr);
    EXPECT_TRUE(aim->activeInHierarchy()) << "guns show their crosshairs in it at level entry";
    EXPECT_NE(engine().Find("UIRoot"), nullptr);
}

}  // namespace
}  // namespace rg::game
