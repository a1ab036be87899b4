#pragma once
// A small text score, readable and diffable, turned into a Standard MIDI File that the mixer's
// MIDI player (FluidSynth with a General MIDI sound font) plays. The format is documented in
// docs/content.md ("Music scores"): a tempo, named tracks with a General MIDI program, patterns
// of notes per track, and a song that plays the patterns in order. The song's end is its loop
// point: every track ends there, so a looping track starts again on the beat.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rg {

/// A score that cannot be read; the message names the source, the line and the column.
class ScoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// A score made into a MIDI file.
struct MidiSong {
    std::vector<uint8_t> bytes;  ///< a Standard MIDI File, format 1
    double seconds = 0;          ///< length of one pass of the song
    int bars = 0;                ///< whole bars of four beats in one pass
};

/// Make the MIDI file of a score's text; `source` names it in errors ("Music/menu.score").
MidiSong ScoreToMidi(std::string_view text, const std::string& source);

}  // namespace rg
