/*
 * Builds the game's short effects as mono 16-bit samples by arithmetic alone. Each one fills a
 * float buffer, either by layering AddTone calls or, for the sweep, sample by sample, and Finish
 * then turns that buffer into a named AudioClip. Mixing stays in float until that last step, so
 * overlapping tones can simply be added.
 */
#include "engine/platform/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rg::clips {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

/// Mixes a sine tone with a fast attack and an exponential decay into `out` at `start` seconds.
void AddTone(std::vector<float>& out, double start, double length, double hz, double gain,
             double decayPerSecond, double harmonic = 0.3) {
    const auto first = static_cast<size_t>(start * kAudioSampleRate);
    const auto count = static_cast<size_t>(length * kAudioSampleRate);
    // Grows the buffer but never shrinks it, so tones may overlap or leave gaps, which stay
    // silent.
    out.resize(std::max(out.size(), first + count), 0.0f);
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / kAudioSampleRate;
        const double attack = std::min(1.0, t / 0.005);
        const double release = std::min(1.0, (length - t) / 0.01);  // no click at the end
        const double env = attack * release * std::exp(-decayPerSecond * t);
        const double s = std::sin(kTwoPi * hz * t) + harmonic * std::sin(kTwoPi * 2 * hz * t);
        out[first + i] += static_cast<float>(gain * env * s);
    }
}

AudioClip Finish(std::string name, const std::vector<float>& mix) {
    AudioClip clip{std::move(name), {}};
    clip.samples.reserve(mix.size());
    for (float v : mix) {
        // Clamping before the cast keeps a loud overlap from overflowing 16 bits; a full-scale 1.0
        // becomes 32000.
        clip.samples.push_back(static_cast<int16_t>(std::clamp(v, -1.0f, 1.0f) * 32000.0f));
    }
    return clip;
}

}  // namespace

AudioClip WinFanfare() {
    std::vector<float> mix;
    AddTone(mix, 0.00, 0.18, 523.25, 0.30, 4);    // C5
    AddTone(mix, 0.15, 0.18, 659.25, 0.30, 4);    // E5
    // The last tones end at 0.30 + 0.60 = 0.9 s, which has to agree with kWinFanfareSeconds.
    AddTone(mix, 0.30, 0.60, 783.99, 0.32, 2.5);  // G5, held
    AddTone(mix, 0.30, 0.60, 1046.5, 0.12, 3);    // C6 above it
    return Finish("Win", mix);
}

AudioClip CoinChime() {
    std::vector<float> mix;
    AddTone(mix, 0.00, 0.12, 1318.5, 0.28, 12, 0.1);  // E6
    AddTone(mix, 0.08, 0.27, 1975.5, 0.28, 9, 0.1);   // B6
    return Finish("Gold", mix);
}

AudioClip ButtonClick() {
    std::vector<float> mix;
    AddTone(mix, 0.0, 0.04, 1800, 0.35, 90, 0.5);
    return Finish("NormalBtn", mix);
}

AudioClip LevelUpSweep() {
    std::vector<float> mix(static_cast<size_t>(0.45 * kAudioSampleRate), 0.0f);
    double phase = 0;
    for (size_t i = 0; i < mix.size(); ++i) {
        const double t = double(i) / kAudioSampleRate;
        const double hz = 400 + 1400 * (t / 0.45) * (t / 0.45);  // rises faster towards the end
        // Phase is summed step by step because the pitch moves; sin(kTwoPi * hz * t) with a
        // changing hz would sweep faster than hz says.
        phase += kTwoPi * hz / kAudioSampleRate;
        const double env = std::min(1.0, t / 0.01) * std::min(1.0, (0.45 - t) / 0.05);
        const double shimmer = 0.8 + 0.2 * std::sin(kTwoPi * 18 * t);
        mix[i] = static_cast<float>(0.3 * env * shimmer * std::sin(phase));
    }
    return Finish("LevelUpBtn", mix);
}

}  // namespace rg::clips
