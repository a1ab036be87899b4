#pragma once
// Building blocks for sound clips made in code: tones with a pitch glide, filtered noise, simple
// envelopes, mixed into one buffer and finished into a clip that starts and ends at silence.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/AudioClip.h"

namespace rg::synth {

/// An attack to full level, an optional hold, then an exponential decay (per second).
struct Envelope {
    double attack = 0.002;  // seconds
    double hold = 0;        // seconds at full level after the attack
    double decay = 10;      // 1/s; 0 keeps the level until the layer ends
};

enum class Wave { Sine, Saw, Square, Triangle };

/// A pitched layer; the pitch glides exponentially from `hzFrom` to `hzTo` over its length.
struct Tone {
    double start = 0, length = 0.1;  // seconds
    double hzFrom = 440, hzTo = 440;
    double gain = 0.5;
    Envelope env;
    Wave wave = Wave::Sine;
    double lowpassHz = 0;                    // 0: unfiltered
    double amHz = 0, amDepth = 0;            // amplitude wobble
    double vibratoHz = 0, vibratoDepth = 0;  // pitch wobble, as a fraction of the pitch
};

/// A noise layer through a band: a low-pass whose cutoff glides from `lowpassFrom` to
/// `lowpassTo`, then a high-pass at `highpassHz` (0 leaves that filter out).
struct Noise {
    double start = 0, length = 0.1;
    double gain = 0.5;
    Envelope env;
    double lowpassFrom = 0, lowpassTo = 0;
    double highpassHz = 0;
    double amHz = 0, amDepth = 0;  // amplitude pulses (a rotor's beat)
    double amSharpness = 1;        // >1 narrows the pulses
    uint32_t seed = 1;
};

class Buffer {
  public:
    explicit Buffer(double seconds);
    Buffer& Add(const Tone& tone);
    Buffer& Add(const Noise& noise);
    /// Crossfade the last `seconds` into the start so the clip loops without a seam; the
    /// buffer becomes that much shorter.
    Buffer& MakeLoop(double seconds);
    /// Scale to `peak` (of full scale), fade the ends (unless looping) and make the clip.
    AudioClip Finish(std::string name, double peak, bool loop = false) const;
    const std::vector<float>& samples() const { return mix_; }

  private:
    std::vector<float> mix_;
};

}  // namespace rg::synth
