/*
 * Exercises the sound system from the caller's side: clips are registered ready-made, as a future
 * or as a recipe, then looked up by name, played, and judged by the counters and lists that Audio
 * keeps. Tests that go through Open hand the Audio to the engine, so that Frames drives it; the
 * others build their own to start each pass from zero. With a silent output plays are still
 * counted, but nothing is sounding. The last test needs no engine and examines the samples of the
 * game's clips directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <thread>

#include "engine/platform/Audio.h"
#include "engine/platform/AudioSource.h"
#include "support/EngineFixture.h"

namespace rg {
namespace {

class AudioTest : public test::EngineTest {
  protected:
    // Ownership passes to the engine, so the returned reference is good only while the engine
    // keeps the system.
    Audio& Open(bool silent) {
        AudioSettings s;
        s.silent = silent;
        s.driver = "dummy";  // a real mixer with no sound card behind it
        return engine().AddSystem(std::make_unique<Audio>(s));
    }
};

TEST_F(AudioTest, TwoOneShotsInOneFrameBothPlay) {
    Audio& audio = Open(false);
    ASSERT_TRUE(audio.hasDevice());
    audio.AddGameClips();
    auto& source = engine().CreateObject("Effects").AddComponent<AudioSource>();
    source.PlayOneShot(*audio.FindClip("Gold"));
    source.PlayOneShot(*audio.FindClip("Gold"));
    Frames(1);
    EXPECT_EQ(audio.playingCount(), 2);  // the second did not cut the first
    // playCount is a running total while playingCount covers what sounds now; they agree here
    // because the chime lasts at least 0.2 s and only one frame has passed.
    EXPECT_EQ(audio.playCount(), 2u);
    EXPECT_EQ(source.playCount(), 2);
}

TEST_F(AudioTest, SilentOutputCountsAndNeverFails) {
    Audio& audio = Open(true);
    EXPECT_FALSE(audio.hasDevice());
    audio.AddGameClips();
    for (int i = 0; i < 40; ++i) {  // more than there are channels
        // A silent output has no channels to run out of, so all 40 plays report success although
        // no frame runs between them.
        EXPECT_TRUE(audio.PlayOneShot(*audio.FindClip("NormalBtn")));
    }
    EXPECT_EQ(audio.playCount(), 40u);
    EXPECT_EQ(audio.playingCount(), 0);
    // An unknown name gives null, so a lookup may be dereferenced unchecked only for names known
    // to be registered.
    EXPECT_EQ(audio.FindClip("NoSuchClip"), nullptr);
}

TEST_F(AudioTest, AClipStillBeingMadeIsWaitedForWhenFirstAskedFor) {
    Audio& audio = Open(false);
    std::promise<AudioClip> made;
    audio.AddClip("Late", made.get_future());
    std::thread maker([&made] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        made.set_value(clips::CoinChime());  // named by the clip it was added as
    });
    // The maker is normally still asleep here, so the lookup has to block on the future. The join
    // comes before the first ASSERT because a failed ASSERT returns, and destroying a thread not
    // yet joined ends the program.
    const AudioClip* clip = audio.FindClip("Late");
    maker.join();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, "Late");
    EXPECT_TRUE(audio.PlayOneShot(*clip));
    Frames(1);
    EXPECT_EQ(audio.playingCount(), 1);  // loaded into the mixer once the device was open

    // A clip added outright replaces one still being made under its name, and the other way.
    std::promise<AudioClip> dropped;
    audio.AddClip("NormalBtn", dropped.get_future());
    audio.AddClip(clips::ButtonClick());
    // The replaced future delivers only after the click took its name, and its late result must
    // not win. Length tells the two apart: a click lasts at most 0.1 s, a fanfare at least 0.6 s.
    dropped.set_value(clips::WinFanfare());
    ASSERT_NE(audio.FindClip("NormalBtn"), nullptr);
    EXPECT_EQ(audio.FindClip("NormalBtn")->length(), clips::ButtonClick().length());
    std::promise<AudioClip> later;
    audio.AddClip("NormalBtn", later.get_future());
    later.set_value(clips::WinFanfare());
    ASSERT_NE(audio.FindClip("NormalBtn"), nullptr);
    EXPECT_EQ(audio.FindClip("NormalBtn")->length(), clips::WinFanfare().length());
}

TEST_F(AudioTest, VolumeChannelsScaleOnlyTheirOwnSoundsUnderTheMasterAndMute) {
    Audio& audio = Open(true);
    audio.SetMasterVolume(0.5f);
    audio.SetBusVolume(AudioBus::Music, 0.4f);
    audio.SetBusVolume(AudioBus::Interface, 0.0f);
    struct Case {
        AudioBus bus;
        float expected;  // of a sound at full volume
    };
    // Loudness is master times channel times the sound's own volume: music gives 0.5 * 0.4 * 1 =
    // 0.2, and effects, still at full, 0.5 * 1 * 1 = 0.5.
    for (const Case c : {Case{AudioBus::Music, 0.2f}, Case{AudioBus::Effects, 0.5f},
                         Case{AudioBus::Interface, 0.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.bus));
        EXPECT_FLOAT_EQ(audio.Loudness(c.bus, 1.0f), c.expected);
    }
    audio.SetBusVolume(AudioBus::Effects, 3.0f);  // out of range: held at full
    EXPECT_FLOAT_EQ(audio.busVolume(AudioBus::Effects), 1.0f);
    audio.SetMuted(true);
    EXPECT_FLOAT_EQ(audio.Loudness(AudioBus::Effects, 1.0f), 0.0f);
}

TEST_F(AudioTest, PlacedSoundsAreListedWithTheirPanAndGainAndCentredOnesAreNot) {
    for (const bool silent : {true, false}) {  // the null card takes the same calls
        SCOPED_TRACE(silent);
        AudioSettings s;
        s.silent = silent;
        s.driver = "dummy";
        // A fresh Audio for each pass keeps the counts and the placed list of one output from
        // leaking into the next.
        Audio audio(s);
        audio.AddClip(clips::ButtonClick());
        const AudioClip& clip = *audio.FindClip("NormalBtn");
        audio.PlayOneShot(clip, PlayOptions{});
        EXPECT_TRUE(audio.recentPlaced().empty());
        for (int i = 0; i < 12; ++i) {
            // Pan rises by 0.2 a step, so the last play asks for -1 + 2.2 = 1.2 and is held at 1.
            // The newest eight are i = 4 to 11, which puts -1 + 0.8 = -0.2 at the front.
            const float pan = -1.0f + 0.2f * float(i);
            audio.PlayOneShot(clip, PlayOptions{.placed = true, .pan = pan, .gain = 0.25f});
        }
        ASSERT_EQ(audio.recentPlaced().size(), 8u);  // the newest eight
        EXPECT_EQ(audio.recentPlaced().back().name, "NormalBtn");
        EXPECT_FLOAT_EQ(audio.recentPlaced().back().pan, 1.0f);  // held within the speakers
        EXPECT_FLOAT_EQ(audio.recentPlaced().front().pan, -0.2f);
        EXPECT_FLOAT_EQ(audio.recentPlaced().front().gain, 0.25f);
        // The total has no such cap and includes the centred play: 1 + 12 = 13.
        EXPECT_EQ(audio.playCount(), 13u);
    }
}

TEST_F(AudioTest, ARecipeIsMadeOnlyWhenADeviceIsThereToHearIt) {
    for (const bool silent : {true, false}) {
        SCOPED_TRACE(silent);
        AudioSettings s;
        s.silent = silent;
        s.driver = "dummy";
        Audio audio(s);
        int made = 0;
        // The length and voice limit are declared beside the function, so they can be answered
        // without running it.
        audio.AddRecipe({"Chime", clips::kCoinChimeSeconds, 2, [&made] {
                             ++made;
                             return clips::CoinChime();
                         }});
        const AudioClip* clip = audio.FindClip("Chime");
        ASSERT_NE(clip, nullptr);
        // Silent, the clip is still found but has no samples, and its length comes from the
        // declaration. With a device the lookup has run the recipe exactly once.
        EXPECT_EQ(made, silent ? 0 : 1);
        EXPECT_EQ(clip->samples.empty(), silent);
        EXPECT_NEAR(clip->length(), clips::kCoinChimeSeconds, 1.0 / kAudioSampleRate);
        EXPECT_EQ(clip->maxVoices, 2);
    }
}

TEST(AudioClipTest, GameClipsAreShortAudibleAndUnclipped) {
    struct Case {
        AudioClip clip;
        const char* name;
        double minLength, maxLength;  // seconds
        double declared;              // the length known without making it
    };
    const Case cases[] = {
        {clips::WinFanfare(), "Win", 0.6, 1.5, clips::kWinFanfareSeconds},
        {clips::CoinChime(), "Gold", 0.2, 0.6, clips::kCoinChimeSeconds},
        {clips::ButtonClick(), "NormalBtn", 0.01, 0.1, clips::kButtonClickSeconds},
        {clips::LevelUpSweep(), "LevelUpBtn", 0.3, 0.8, clips::kLevelUpSweepSeconds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.clip.name, c.name);
        // A clip holds whole samples, so its length may miss the declared seconds by up to one
        // sample period.
        EXPECT_NEAR(c.clip.length(), c.declared, 1.0 / kAudioSampleRate);
        EXPECT_GE(c.clip.length(), c.minLength);
        EXPECT_LE(c.clip.length(), c.maxLength);
        int peak = 0;
        for (int16_t s : c.clip.samples) {
            // Widened to int because the magnitude of -32768 does not fit in 16 bits.
            peak = std::max(peak, std::abs(int(s)));
        }
        EXPECT_GT(peak, 3000);   // loud enough to hear
        EXPECT_LT(peak, 32000);  // never at full scale, so nothing clips
        // Starts and ends near silence, so it does not click.
        EXPECT_LT(std::abs(int(c.clip.samples.front())), 500);
        EXPECT_LT(std::abs(int(c.clip.samples.back())), 500);
    }
}

}  // namespace
}  // namespace rg
