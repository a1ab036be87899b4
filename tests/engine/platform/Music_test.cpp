#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Music.h"
#include "support/EngineFixture.h"

namespace rg {
namespace {

using ::testing::HasSubstr;

// Two bars of a chord at 120 beats a minute: 4 s.
std::shared_ptr<const MidiSong> Song(const char* note) {
    const std::string text = std::string("tempo 120\ntrack a program 48\npattern p\n a: [") + note +
                             " C5]/1*2\nend\nsong\n p\nend\n";
    return std::make_shared<const MidiSong>(ScoreToMidi(text, "test.score"));
}

class MusicTest : public test::EngineTest {
  protected:
    Audio& Open(bool silent, const std::string& font = {}) {
        AudioSettings s;
        s.silent = silent;
        s.driver = "dummy";  // a real mixer with no sound card behind it
        s.soundFont = font;
        return engine().AddSystem(std::make_unique<Audio>(s));
    }
    // Run frames in real time until `done` holds, at most `seconds` of them: the mixer and
    // the loads on their threads go by the wall clock.
    template <typename F>
    bool FramesUntil(F done, double seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(16667));
            Frames(1);
        }
        return done();
    }
};

TEST_F(MusicTest, WithoutASoundFontTheGameIsSilentSaysSoOnceAndStillFollowsTheTracks) {
    log::TakeJournal();
    Audio& audio = Open(false, "/nonexistent/GM.sf2");
    ASSERT_TRUE(audio.hasDevice());
    EXPECT_EQ(audio.soundFont(), "");
    Music& music = audio.music();
    EXPECT_FALSE(music.audible());
    music.Play("menu", Song("G4"), true);
    Frames(30);
    EXPECT_EQ(music.current(), "menu");
    EXPECT_FALSE(music.sounding());
    music.Play("win", Song("E4"), false, false);
    Frames(60 * 4 + 2);  // the stinger's four seconds
    EXPECT_EQ(music.current(), "");
    int said = 0;
    for (const std::string& line : log::TakeJournal()) {
        said +=
            line.find("/nonexistent/GM.sf2 is missing; playing without music") != std::string::npos
                ? 1
                : 0;
    }
    EXPECT_EQ(said, 1);
}

TEST_F(MusicTest, AHeadlessRunTracksTheSameMusicAndDucking) {
    Audio& audio = Open(true);
    Music& music = audio.music();
    EXPECT_FALSE(music.audible());
    music.Play("fight1", Song("A3"), true);
    music.SetDuck(0.3f);
    Frames(60);
    EXPECT_EQ(music.current(), "fight1");
    EXPECT_NEAR(music.duck(), 0.3f, 0.01f);
    Frames(600);  // a looping track never ends by itself
    EXPECT_EQ(music.current(), "fight1");
    engine().SetPaused(true);  // the duck still moves under the pause window
    music.SetDuck(1.0f);
    Frames(60);
    EXPECT_NEAR(music.duck(), 1.0f, 0.01f);
}

TEST_F(MusicTest, TracksPlayThroughFluidSynthAndAChangeFadesOneOutAndTheNextIn) {
    Audio& audio = Open(false);
    ASSERT_TRUE(audio.hasDevice());
    if (audio.soundFont().empty()) {
        GTEST_SKIP() << "no General MIDI sound font installed";
    }
    Music& music = audio.music();
    music.Play("a", Song("G4"), true);
    ASSERT_TRUE(FramesUntil([&] { return music.sounding(); }, 5)) << "the first track never began";
    music.Play("b", Song("E4"), true);
    EXPECT_EQ(music.current(), "b");
    // The old track fades out before the new one comes in.
    ASSERT_TRUE(FramesUntil([&] { return !music.sounding(); }, 3)) << "the old track never faded";
    EXPECT_TRUE(FramesUntil([&] { return music.sounding(); }, 5)) << "the new track never began";
}

}  // namespace
}  // namespace rg
