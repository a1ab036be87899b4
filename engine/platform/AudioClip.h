#pragma once
// A sound clip: mono 16-bit samples at the mixer's rate.
#include <cstdint>
#include <string>
#include <vector>

namespace rg {

/// Samples per second of every clip and of the mixer.
inline constexpr int kAudioSampleRate = 44100;

struct AudioClip {
    std::string name;
    std::vector<int16_t> samples;  // mono, kAudioSampleRate per second
    /// At most this many copies of the clip sound at once (0: no limit but the channels); a new
    /// one-shot over the limit fades out the oldest copy.
    int maxVoices = 0;
    /// Return the length in seconds.
    double length() const { return double(samples.size()) / kAudioSampleRate; }
};

/// The game's four effects, made in code at start-up so the game needs no sound files.
namespace clips {
/// A rising three-note major arpeggio with a held top note (about 0.9 s).
AudioClip WinFanfare();
/// Two bright high notes, the second above the first (about 0.35 s).
AudioClip CoinChime();
/// A very short soft click (about 0.04 s).
AudioClip ButtonClick();
/// A rising sweep with a shimmer (about 0.45 s).
AudioClip LevelUpSweep();
}  // namespace clips

}  // namespace rg
