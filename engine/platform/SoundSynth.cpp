/*
 * Builds sound clips by summing layers into a float buffer. Each Add computes a tone or noise
 * layer sample by sample, shapes it with an envelope and an amplitude pulse, and adds it to what
 * is already there. MakeLoop, if wanted, comes after the layers and before Finish, since it blends
 * only what the buffer holds at that moment. Finish leaves the buffer unchanged and turns it into
 * 16-bit samples.
 */
#include "engine/platform/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rg::synth {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kRate = kAudioSampleRate;

// Envelope level at `t` seconds into the layer. With an attack of 0.002, no hold and a decay of
// 10, the level at 0.102 s is exp(-1), about 0.37. An attack of 0 skips the first branch and so
// its division.
double Level(const Envelope& e, double t, double length) {
    double v;
    if (t < e.attack) {
        v = t / e.attack;
    } else if (t < e.attack + e.hold || e.decay <= 0) {
        v = 1;
    } else {
        v = std::exp(-e.decay * (t - e.attack - e.hold));
    }
    return v * std::clamp((length - t) / 0.008, 0.0, 1.0);  // no click where the layer stops
}

// Moves by equal ratios, which the ear hears as an even glide: halfway from 440 to 880 is about
// 622, not 660. A ratio needs two positive ends, so anything else is interpolated linearly.
double Glide(double from, double to, double f) {
    if (from <= 0 || to <= 0) {
        return from + (to - from) * f;
    }
    return from * std::pow(to / from, f);
}

// Step factor of a one-pole low-pass: each sample moves the filter state this fraction of the way
// to its input. It nears 1, no filtering, as the cutoff rises.
double Coefficient(double hz) {
    return 1.0 - std::exp(-kTwoPi * hz / kRate);
}

double WaveAt(Wave w, double phase) {  // phase in cycles
    const double p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine:
            return std::sin(kTwoPi * p);
        case Wave::Saw:
            return 2 * p - 1;
        case Wave::Square:
            return p < 0.5 ? 1 : -1;
        case Wave::Triangle:
            return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    }
    return 0;
}

// Swings between 1 - depth and 1, starting at full level. A quarter of the way through a cycle s
// is 0.5, so depth 0.6 with sharpness 2 gives 0.4 + 0.6 * 0.25 = 0.55.
double Pulse(double hz, double depth, double sharpness, double t) {
    if (hz <= 0 || depth <= 0) {
        return 1;
    }
    const double s = 0.5 + 0.5 * std::cos(kTwoPi * hz * t);
    return 1 - depth + depth * std::pow(s, sharpness);
}

// Lengthens the mix with silence if the layer runs past its end, and never shortens it.
size_t Span(std::vector<float>& mix, double start, double length) {
    const auto first = static_cast<size_t>(std::max(0.0, start) * kRate);
    const auto count = static_cast<size_t>(length * kRate);
    mix.resize(std::max(mix.size(), first + count), 0.0f);
    return count;
}

}  // namespace

Buffer::Buffer(double seconds) : mix_(static_cast<size_t>(seconds * kRate), 0.0f) {}

Buffer& Buffer::Add(const Tone& tone) {
    const size_t count = Span(mix_, tone.start, tone.length);
    const auto first = static_cast<size_t>(tone.start * kRate);
    double phase = 0, low = 0;
    const double a = tone.lowpassHz > 0 ? Coefficient(tone.lowpassHz) : 1.0;
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        double hz = Glide(tone.hzFrom, tone.hzTo, t / tone.length);
        hz *= 1 + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoHz * t);
        // Phase is summed step by step, so a changing pitch bends the wave without jumps.
        phase += hz / kRate;
        low += a * (WaveAt(tone.wave, phase) - low);
        const double level = Level(tone.env, t, tone.length) * Pulse(tone.amHz, tone.amDepth, 1, t);
        mix_[first + i] += static_cast<float>(tone.gain * level * low);
    }
    return *this;
}

Buffer& Buffer::Add(const Noise& noise) {
    const size_t count = Span(mix_, noise.start, noise.length);
    const auto first = static_cast<size_t>(noise.start * kRate);
    // Xorshift never leaves a state of zero, which would give a constant instead of noise.
    uint32_t state = noise.seed ? noise.seed : 1;
    double low = 0, high = 0;
    const double h = noise.highpassHz > 0 ? Coefficient(noise.highpassHz) : 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        state ^= state << 13;  // xorshift: cheap and the same on every machine
        state ^= state >> 17;
        state ^= state << 5;
        const double white = double(state) / 2147483648.0 - 1.0;
        double x = white;
        if (noise.lowpassFrom > 0) {
            low += Coefficient(Glide(noise.lowpassFrom,
                                     noise.lowpassTo > 0 ? noise.lowpassTo : noise.lowpassFrom,
                                     t / noise.length)) *
                   (x - low);
            x = low;
        }
        if (h > 0) {
            // `high` follows the slow part of the signal; subtracting it leaves the high-pass.
            high += h * (x - high);
            x -= high;
        }
        const double level = Level(noise.env, t, noise.length) *
                             Pulse(noise.amHz, noise.amDepth, noise.amSharpness, t);
        mix_[first + i] += static_cast<float>(noise.gain * level * x);
    }
    return *this;
}

Buffer& Buffer::MakeLoop(double seconds) {
    const auto fade = static_cast<size_t>(seconds * kRate);
    // The faded head and tail must not overlap; a fade too long for that leaves the buffer as it
    // is.
    if (fade == 0 || fade * 2 >= mix_.size()) {
        return *this;
    }
    const size_t keep = mix_.size() - fade;
    for (size_t i = 0; i < fade; ++i) {
        const double w = double(i) / double(fade);  // 0 at the start: all tail
        // With 1000 samples and a fade of 100, sample 0 becomes old sample 900, which follows
        // straight on from 899, the new last sample.
        mix_[i] = static_cast<float>(mix_[i] * w + mix_[keep + i] * (1 - w));
    }
    mix_.resize(keep);
    return *this;
}

AudioClip Buffer::Finish(std::string name, double peak, bool loop) const {
    float top = 0;
    for (float v : mix_) {
        top = std::max(top, std::abs(v));
    }
    // A silent mix stays silent instead of dividing by zero.
    const double scale = top > 0 ? peak / top : 0;
    AudioClip clip{std::move(name), {}};
    clip.samples.reserve(mix_.size());
    const double n = double(mix_.size());
    for (size_t i = 0; i < mix_.size(); ++i) {
        double v = mix_[i] * scale;
        // A loop skips these fades, which would put a dip at its seam.
        if (!loop) {
            v *= std::clamp(double(i) / (0.001 * kRate), 0.0, 1.0);
            v *= std::clamp((n - 1 - double(i)) / (0.01 * kRate), 0.0, 1.0);
        }
        clip.samples.push_back(static_cast<int16_t>(std::clamp(v, -1.0, 1.0) * 32000.0));
    }
    return clip;
}

}  // namespace rg::synth
