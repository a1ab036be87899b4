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
    /// Length of a clip whose samples were never made (runs without a sound device), seconds.
    double seconds = 0;
    /// Return the length in seconds.
    double length() const {
        return samples.empty() ? seconds : double(samples.size()) / kAudioSampleRate;
    }
};

/// The game's four effects, made in code at start-up so the game needs no sound files.
namespace clips {
/// The four effects' lengths in seconds, known without making them.
inline constexpr double kWinFanfareSeconds = 0.9;
inline constexpr double kCoinChimeSeconds = 0.35;
inline constexpr double kButtonClickSeconds = 0.04;
inline constexpr double kLevelUpSweepSeconds = 0.45;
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
