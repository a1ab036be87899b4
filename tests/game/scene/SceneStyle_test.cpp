/*
 * Applies scene styles to a recording target, and plays sound effects through an AudioManager into
 * a silent output. The style test passes colours from SceneStyleController to a StyleStandIn,
 * which keeps the last colour it got for each slot. The effect test maps effect names to clips and
 * compares the play counts of the source and the output.
 */
#include <gtest/gtest.h>

#include "engine/platform/Audio.h"
#include "game/scene/AudioManager.h"
#include "game/standins/FlowFixture.h"

namespace rg::game::test {
namespace {

class SceneStyleTest : public rg::test::EngineTest {};

TEST_F(SceneStyleTest, StylesColourFloorsPillarsFogAndCamera) {
    auto target = std::make_shared<StyleStandIn>();
    SceneStyleController& styles = SceneStyleController::Instance();
    styles.SetTarget(target);
    styles.Init();
    // Two styles make 0 and 1 the valid numbers, so the call with 2 at the end is the first one
    // past the range.
    ASSERT_EQ(styles.styleItems.size(), 2u);
    struct Case {
        int style;
        Color fog, floor, pillars, camera;
    };
    // Style 1 uses one colour for both fog and camera, so only style 0 would show the two being
    // swapped. The floor colour is the same in both styles.
    const Case cases[] = {
        {0, Rgba255(255, 255, 255), Rgba255(189, 177, 255), Rgba255(64, 189, 239),
         Rgba255(96, 228, 251)},
        {1, Rgba255(157, 157, 219), Rgba255(189, 177, 255), Rgba255(86, 56, 118),
         Rgba255(157, 157, 219)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        styles.ChangeSceneStyle(c.style);
        EXPECT_EQ(target->fog, c.fog);
        EXPECT_EQ(target->materials.at("dimian"), c.floor);
        EXPECT_EQ(target->materials.at("zhuZi"), c.pillars);
        EXPECT_EQ(target->camera, c.camera);
    }
    EXPECT_FLOAT_EQ(Rgba255(157, 0, 0).r, 157.0f / 255.0f);
    // A style number out of range throws; it is not clamped to the last style.
    EXPECT_THROW(styles.ChangeSceneStyle(2), std::out_of_range);
}

TEST_F(SceneStyleTest, EffectsPlayTheFirstMatchingClipAndOverlap) {
    AudioSettings silent;
    silent.silent = true;
    Audio& output = engine().AddSystem(std::make_unique<Audio>(silent));
    output.AddGameClips();
    GameObject& host = engine().CreateObject("Audio");
    AudioSource& source = host.AddComponent<AudioSource>();
    AudioManager& audio = host.AddComponent<AudioManager>();
    EXPECT_EQ(AudioManager::Instance(), &audio);
    audio.effectAudioSource = &source;
    // Gold is listed twice, and the later entry names a clip that does not exist. If the last
    // match won, Gold would stay silent and the counts below would be too low.
    audio.audioInfos = {{AduioName::Gold, "Gold"},
                        {AduioName::Win, "Win"},
                        {AduioName::Gold, "NoSuchClip"},
                        {AduioName::NormalBtn, "NoSuchClip"}};
    audio.PlayEffect(AduioName::Gold);
    audio.PlayEffect(AduioName::Gold);        // the same frame: both play
    audio.PlayEffect(AduioName::LevelUpBtn);  // no entry: nothing
    audio.PlayEffect(AduioName::NormalBtn);   // an entry without a clip: nothing
    audio.PlayEffect(AduioName::Win);
    // Two Gold and one Win. The two calls in between that play nothing are not counted and do not
    // keep Win from playing.
    EXPECT_EQ(source.playCount(), 3);
    EXPECT_EQ(output.playCount(), 3u);
    // The first manager still exists at this point, so the instance moves on creation, not on
    // destruction.
    AudioManager& later = engine().CreateObject("Audio2").AddComponent<AudioManager>();
    EXPECT_EQ(AudioManager::Instance(), &later) << "the most recently created wins";
}

}  // namespace
}  // namespace rg::game::test
