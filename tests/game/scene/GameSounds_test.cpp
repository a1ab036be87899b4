/*
 * Tests the table of game sounds twice over: as synthesised samples, checked for length, loudness
 * and quiet ends, and as named clips played through a silent Audio system. The playback tests open
 * that system first, play by name through the free function PlaySound, then run engine frames, 60
 * to the second, and count the voices still alive. No output device is needed, because voices are
 * timed by their clip lengths.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/Audio.h"
#include "game/scene/GameSounds.h"
#include "game/scene/LoopingSound.h"
#include "support/EngineFixture.h"

namespace rg::game::test {
namespace {

class GameSoundsTest : public rg::test::EngineTest {
  protected:
    // The silent setting keeps the clips without samples, yet their lengths and voice caps are
    // filled in. The engine owns the returned system, so the reference is good only while the
    // engine lives.
    Audio& Open() {
        AudioSettings s;
        s.silent = true;
        Audio& audio = engine().AddSystem(std::make_unique<Audio>(s));
        AddGameSounds(audio);
        return audio;
    }
};

TEST_F(GameSoundsTest, EverySoundIsMadeAudibleAndWithHeadroom) {
    ASSERT_EQ(GameSounds().size(), 20u);
    for (const GameSound& s : GameSounds()) {
        SCOPED_TRACE(std::string(s.name));
        const AudioClip made = MakeGameSound(s);
        const AudioClip* clip = &made;
        EXPECT_NEAR(clip->length(), s.seconds, 1.0 / kAudioSampleRate);  // the table's length
        EXPECT_GE(clip->length(), 0.1);
        EXPECT_LE(clip->length(), 2.5);
        int peak = 0;
        double energy = 0;
        // The peak finds the loudest single sample, while the root mean square measures loudness
        // over the whole clip, so one loud click in a quiet clip still fails. Samples are widened
        // to int before abs, since -32768 has no positive 16-bit counterpart.
        for (int16_t v : clip->samples) {
            peak = std::max(peak, std::abs(int(v)));
            energy += double(v) * v;
        }
        const double rms = std::sqrt(energy / double(clip->samples.size()));
        EXPECT_GT(rms, 1000);    // heard, not a click
        EXPECT_LT(peak, 24000);  // headroom for a few voices at once
        if (!s.loop) {           // one-shots start and end at silence; loops wrap around
            EXPECT_LT(std::abs(int(clip->samples.front())), 500);
            EXPECT_LT(std::abs(int(clip->samples.back())), 500);
        }
    }
}

TEST_F(GameSoundsTest, WithoutADeviceNothingIsSynthesisedButEveryLengthIsKnown) {
    Audio& audio = Open();
    for (const GameSound& s : GameSounds()) {
        SCOPED_TRACE(std::string(s.name));
        const AudioClip* clip = audio.FindClip(s.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(clip->samples.empty());
        EXPECT_DOUBLE_EQ(clip->length(), s.seconds);
        EXPECT_EQ(clip->maxVoices, s.maxVoices);
    }
}

TEST_F(GameSoundsTest, PlayByNameCountsKnownSoundsAndIgnoresUnknownOnes) {
    Audio& audio = Open();
    for (const char* name : {"rifle_shot", "gatling_shot", "rocket_launch", "hit_body", "death",
                             "hurt", "explosion", "crash"}) {
        PlaySound(name);
    }
    PlaySound("no_such_sound");
    EXPECT_EQ(audio.playCount(), 8u);
    EXPECT_EQ(audio.playsByClip().count("no_such_sound"), 0u);
    EXPECT_EQ(audio.playsByClip().at("explosion"), 1u);
}

TEST_F(GameSoundsTest, AFullGatlingMagazineStaysWithinItsVoiceCap) {
    Audio& audio = Open();
    const AudioClip& shot = *audio.FindClip("gatling_shot");
    ASSERT_GT(shot.maxVoices, 0);
    // A magazine of 100 rounds, one every other frame: far more overlap than the cap allows.
    int most = 0;
    // The count is taken right after each shot, before frames can end a voice, so the highest
    // overlap is seen. It must equal the cap: a lower figure would mean the cap was never put to
    // the test. Plays are still counted at 100, even when the cap is reached.
    for (int round = 0; round < 100; ++round) {
        PlaySound("gatling_shot");
        most = std::max(most, audio.voiceCount("gatling_shot"));
        Frames(2);
    }
    EXPECT_EQ(audio.playsByClip().at("gatling_shot"), 100u);
    EXPECT_EQ(most, shot.maxVoices);
    Frames(30);
    EXPECT_EQ(audio.voiceCount(), 0);
}

TEST_F(GameSoundsTest, SlowMotionPitchesTimeFollowingSoundsDownAndLengthensThem) {
    Audio& audio = Open();
    EXPECT_FLOAT_EQ(PitchForTimeScale(1.0), 1.0f);
    EXPECT_LT(PitchForTimeScale(0.2), 0.7f);
    EXPECT_GE(PitchForTimeScale(0.0), 0.5f);
    const double length = audio.FindClip("rifle_shot")->length();
    struct Case {
        double timeScale;
        bool heardAfterItsLength;
    };
    for (const Case c : {Case{1.0, false}, Case{0.2, true}}) {
        SCOPED_TRACE(c.timeScale);
        engine().SetTimeScale(c.timeScale);
        PlaySound("rifle_shot");
        // At time scale 1.0 the voice has ended by now. At 0.2 the pitch is below 0.7, which
        // stretches the sound to more than 1.4 times its length, so it is still heard.
        Frames(static_cast<int>(length * 60) + 3);  // real time: the voice clock is unscaled
        EXPECT_EQ(audio.voiceCount("rifle_shot") > 0, c.heardAfterItsLength);
        // Two more seconds let the slowed voice run out, so no voice is carried into a following
        // case.
        Frames(120);
    }
}

TEST_F(GameSoundsTest, APausedOutputHoldsItsVoicesAndLoopsEndWithTheirComponent) {
    Audio& audio = Open();
    PlaySound("explosion");
    auto& motor = engine().CreateObject("Car").AddComponent<LoopingSound>();
    motor.clip = "rotor";
    // The clip is named after the component was added, so the object is switched off and on to
    // start the loop with its name in place. The single play counted at the end shows that only
    // one start reached the output.
    motor.gameObject().SetActive(false);
    motor.gameObject().SetActive(true);
    ASSERT_TRUE(motor.playing());
    engine().SetPaused(true);
    Frames(600);  // ten seconds paused: nothing ends
    EXPECT_EQ(audio.voiceCount("explosion"), 1);
    engine().SetPaused(false);
    // 150 frames are 2.5 seconds, the longest length the table test allows a sound.
    Frames(150);
    EXPECT_EQ(audio.voiceCount("explosion"), 0);
    EXPECT_EQ(audio.voiceCount("rotor"), 1);  // loops never end by themselves
    engine().Destroy(motor.gameObject());
    Frames(1);
    EXPECT_EQ(audio.voiceCount("rotor"), 0);
    EXPECT_EQ(audio.playsByClip().at("rotor"), 1u);
}

}  // namespace
}  // namespace rg::game::test
