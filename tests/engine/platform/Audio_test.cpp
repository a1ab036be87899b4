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
    EXPECT_EQ(audio.playCount(), 2u);
    EXPECT_EQ(source.playCount(), 2);
}

TEST_F(AudioTest, SilentOutputCountsAndNeverFails) {
    Audio& audio = Open(true);
    EXPECT_FALSE(audio.hasDevice());
    audio.AddGameClips();
    for (int i = 0; i < 40; ++i) {  // more than there are channels
        EXPECT_TRUE(audio.PlayOneShot(*audio.FindClip("NormalBtn")));
    }
    EXPECT_EQ(audio.playCount(), 40u);
    EXPECT_EQ(audio.playingCount(), 0);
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
    dropped.set_value(clips::WinFanfare());
    ASSERT_NE(audio.FindClip("NormalBtn"), nullptr);
    EXPECT_EQ(audio.FindClip("NormalBtn")->length(), clips::ButtonClick().length());
    std::promise<AudioClip> later;
    audio.AddClip("NormalBtn", later.get_future());
    later.set_value(clips::WinFanfare());
    ASSERT_NE(audio.FindClip("NormalBtn"), nullptr);
    EXPECT_EQ(audio.FindClip("NormalBtn")->length(), clips::WinFanfare().length());
}

TEST(AudioClipTest, GameClipsAreShortAudibleAndUnclipped) {
    struct Case {
        AudioClip clip;
        const char* name;
        double minLength, maxLength;  // seconds
    };
    const Case cases[] = {
        {clips::WinFanfare(), "Win", 0.6, 1.5},
        {clips::CoinChime(), "Gold", 0.2, 0.6},
        {clips::ButtonClick(), "NormalBtn", 0.01, 0.1},
        {clips::LevelUpSweep(), "LevelUpBtn", 0.3, 0.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.clip.name, c.name);
        EXPECT_GE(c.clip.length(), c.minLength);
        EXPECT_LE(c.clip.length(), c.maxLength);
        int peak = 0;
        for (int16_t s : c.clip.samples) {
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
