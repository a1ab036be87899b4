/*
 * Checks the music on two sides: that each named track yields a song of fitting length, and that a
 * level id picks the right fight track. The first test needs an engine with a Resources system,
 * which the fixture adds before it creates the director. The second calls a static function and
 * runs without the fixture.
 */
#include <gtest/gtest.h>

#include "engine/content/Resources.h"
#include "game/ui/MusicDirector.h"
#include "support/EngineFixture.h"

namespace rg::game::UI::test {
namespace {

class MusicDirectorTest : public rg::test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine().AddSystem(std::make_unique<Resources>());
        director = &engine().CreateObject("Music").AddComponent<MusicDirector>();
    }
    MusicDirector* director = nullptr;
};

TEST_F(MusicDirectorTest, EveryTrackIsAScoreThatPlaysLongEnoughToLoopOrBrieflyAsAStinger) {
    struct Case {
        const char* track;
        bool loops;
    };
    const Case cases[] = {{"menu", true},   {"fight1", true},  {"fight2", true}, {"fight3", true},
                          {"fight4", true}, {"endnode", true}, {"win", false},   {"lose", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.track);
        const auto song = director->Song(c.track);
        ASSERT_NE(song, nullptr);
        if (c.loops) {
            EXPECT_GE(song->seconds, 60.0);
            EXPECT_EQ(song->bars % 4, 0) << "a loop comes round at the end of a phrase";
        } else {
            EXPECT_LE(song->seconds, 10.0);
        }
    }
    EXPECT_EQ(director->Song("no_such_track"), nullptr);  // logged, never thrown
}

TEST(MusicDirectorTracks, EachBlockOfTenLevelsHasItsFightTrack) {
    struct Case {
        int level;
        const char* track;
    };
    // Ids count from 100001 in blocks of ten, so 100010 still gives "fight1" and 100011 already
    // "fight2". An id of 0, below the range, falls back to "fight1".
    for (const Case c : {Case{100001, "fight1"}, Case{100010, "fight1"}, Case{100011, "fight2"},
                         Case{100021, "fight3"}, Case{100031, "fight4"}, Case{100037, "fight4"},
                         Case{0, "fight1"}}) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(MusicDirector::FightTrackOf(c.level), c.track);
    }
}

}  // namespace
}  // namespace rg::game::UI::test
