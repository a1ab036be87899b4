/*
 * Checks ScoreToMidi through the bytes it produces: Read walks a finished MIDI file back into
 * notes, program changes and track ends, which the cases compare with expected ticks. A quarter
 * note lasts 480 ticks, so a bar of four beats lasts 1920. Broken scores are checked by the text
 * of the ScoreError they raise.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/MidiScore.h"

namespace rg {
namespace {

// The note-ons of a MIDI file made by ScoreToMidi, read back: absolute tick, channel, key.
struct NoteOn {
    int tick, channel, key, velocity;
    friend bool operator==(const NoteOn&, const NoteOn&) = default;
};

struct ReadBack {
    int tracks = 0;
    std::vector<int> endTicks;  // of every track
    std::vector<NoteOn> notes;
    std::vector<int> programs;  // program changes, in track order
};

// Reads n bytes as a big-endian number, the byte order of MIDI files; n may be at most 4, or the
// high bytes are shifted out.
uint32_t Big(const std::vector<uint8_t>& b, size_t at, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) {
        v = (v << 8) | b[at + size_t(i)];
    }
    return v;
}

// Reads only what these tests need: every event must carry its own status byte, as running status
// is not handled, and bounds are not checked beyond each track's length.
ReadBack Read(const std::vector<uint8_t>& b) {
    ReadBack r;
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "MThd");
    r.tracks = int(Big(b, 10, 2));
    // The header chunk is 14 bytes: a 4-byte name, a 4-byte length and 6 bytes of data, with the
    // track count at byte 10.
    size_t at = 14;
    for (int t = 0; t < r.tracks; ++t) {
        EXPECT_EQ(std::string(b.begin() + long(at), b.begin() + long(at) + 4), "MTrk");
        const size_t end = at + 8 + Big(b, at + 4, 4);
        at += 8;
        int tick = 0;
        while (at < end) {
            uint32_t delta = 0;
            do {
                // Delta times hold seven bits a byte, high bits first, and a set top bit means
                // another byte follows. For example 0x83 0x60 gives 3 * 128 + 96 = 480.
                delta = (delta << 7) | (b[at] & 0x7f);
            } while (b[at++] & 0x80);
            tick += int(delta);
            const uint8_t status = b[at];
            if (status == 0xff) {
                const uint8_t type = b[at + 1];
                // The length is read as one byte, so a meta event must hold fewer than 128 bytes
                // of data.
                const uint8_t length = b[at + 2];
                if (type == 0x2f) {
                    r.endTicks.push_back(tick);
                }
                at += 3 + length;
            } else if ((status & 0xf0) == 0x90) {
                r.notes.push_back({tick, status & 0x0f, b[at + 1], b[at + 2]});
                at += 3;
            } else if ((status & 0xf0) == 0xc0) {
                r.programs.push_back(b[at + 1]);
                at += 2;
            } else {
                at += 3;  // note-off or controller
            }
        }
        at = end;
    }
    return r;
}

constexpr const char* kScore = R"(# two tracks, a pattern of each, played together and alone
tempo 120
track lead program 81 volume 90
track drums drums
pattern tune
  lead: v100 C4/4 [E4 G4]/4 (D4/8)x2 r/4   # one bar
end
pattern beat
  drums: kick/2 snare/2
end
song
  tune+beat x2
  tune +12
end
)";

TEST(MidiScoreTest, PatternsRepeatsChordsAndTranspositionBecomeNotesOnTheBeat) {
    const MidiSong song = ScoreToMidi(kScore, "test.score");
    EXPECT_EQ(song.bars, 3);
    EXPECT_DOUBLE_EQ(song.seconds, 6.0);  // three bars of four beats at 120 a minute
    const ReadBack r = Read(song.bytes);
    EXPECT_EQ(r.tracks, 3);  // the tempo track and one per instrument
    // Only the lead sends a program change; the drum track has none.
    EXPECT_EQ(r.programs, std::vector<int>{81});
    // Every track ends on the song's last tick: the loop point.
    EXPECT_EQ(r.endTicks, (std::vector<int>{5760, 5760, 5760}));
    std::vector<NoteOn> lead, drums;
    for (const NoteOn& n : r.notes) {
        (n.channel == 9 ? drums : lead).push_back(n);
    }
    // One bar of the tune has five notes: C4, the chord's two and D4 twice. It plays three times,
    // twice with the beat and once alone.
    ASSERT_EQ(lead.size(), 15u);
    EXPECT_EQ(lead[0], (NoteOn{0, 0, 60, 100}));
    EXPECT_EQ(lead[1], (NoteOn{480, 0, 64, 100}));  // the chord's two notes at once
    EXPECT_EQ(lead[2], (NoteOn{480, 0, 67, 100}));
    EXPECT_EQ(lead[3], (NoteOn{960, 0, 62, 100}));
    EXPECT_EQ(lead[4], (NoteOn{1200, 0, 62, 100}));
    // Ten notes fill the first two bars, so index 10 opens the third at 2 * 1920 = 3840, with key
    // 60 + 12 = 72.
    EXPECT_EQ(lead[10], (NoteOn{3840, 0, 72, 100}));  // the third bar an octave up
    ASSERT_EQ(drums.size(), 4u);                      // drums are never transposed
    EXPECT_EQ(drums[0], (NoteOn{0, 9, 36, 90}));
    // The second snare falls half a bar into bar two: 1920 + 960 = 2880.
    EXPECT_EQ(drums[3], (NoteOn{2880, 9, 38, 90}));
}

TEST(MidiScoreTest, ASharpIsNotAComment) {
    const MidiSong song =
        ScoreToMidi("track a\npattern p\n a: F#4/4 # a comment\nend\nsong\n p\nend\n", "s");
    const ReadBack r = Read(song.bytes);
    ASSERT_EQ(r.notes.size(), 1u);
    // F4 is key 65, so 66 shows that the sharp was kept, while the # after a space still began a
    // comment.
    EXPECT_EQ(r.notes[0].key, 66);
}

TEST(MidiScoreTest, ABrokenScoreNamesItsFileLineAndColumn) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Positions count from 1: in the third line " a: H4/4" the note starts at column 5. An
    // unclosed pattern is reported where it opens, not where the text ends.
    const Case cases[] = {
        {"tempo 400\n", "s.score:1:7: the tempo must be"},
        {"track a\npattern p\n a: H4/4\nend\nsong\n p\nend\n", "s.score:3:5: \"H4\" is not a note"},
        {"track a\npattern p\n a: C4/7\nend\nsong\n p\nend\n", "s.score:3:5: note length /7"},
        {"track a\npattern p\n a: C4\nend\nsong\n p\nend\n", "s.score:3:5: \"C4\" needs a length"},
        {"track a\npattern p\n b: C4/4\nend\n", "s.score:3:2: no track \"b\""},
        {"track a\npattern p\n a: (C4/4\nend\nsong\n p\nend\n",
         "s.score:3:5: \"(\" is never closed"},
        {"track a\npattern p\n a: C4/4\nend\nsong\n q\nend\n", "s.score:6:2: no pattern \"q\""},
        {"track a\npattern p\n a: C4/4\n", "s.score:2:1: this block has no \"end\""},
        {"track a\n", "the score has no song"},
        {"track d drums\npattern p\n d: bell/4\nend\nsong\n p\nend\n", "unknown drum \"bell\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ScoreToMidi(c.text, "s.score");
            ADD_FAILURE() << "no error";
        } catch (const ScoreError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace rg
