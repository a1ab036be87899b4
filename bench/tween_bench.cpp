// Cost of advancing live tweens: 10,000 tweens advanced per frame, reported per tween.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

namespace {

// Must stay a multiple of 4, or the sequences benchmark would create fewer tweens than Report
// divides by.
constexpr int kTweens = 10000;
constexpr double kLongDuration = 1e9;  // seconds: no tween ends during the run

// Both the scaled and the unscaled step are set, so a tween advances whichever of them it follows.
rg::Time FrameTime() {
    rg::Time time;
    time.deltaTime = 1.0 / 60.0;
    time.unscaledDeltaTime = 1.0 / 60.0;
    return time;
}

// Call this after the timed loop, when the iteration count is final. A 1 ms iteration reads as 100
// ns per tween.
void Report(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kTweens);
    state.counters["per_tween"] = benchmark::Counter(
        kTweens, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void AdvanceValueTweens(benchmark::State& state) {
    rg::Engine engine;
    // Sized once up front: the callbacks write through a reference by index, so the vector must
    // not shrink.
    std::vector<float> values(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        rg::Tween::Value(engine, 0.0f, 1.0f, kLongDuration,
                         [&values, i](float v) { values[i] = v; });
    }
    rg::TweenSystem& system = rg::TweenSystem::Of(engine);
    const rg::Time time = FrameTime();
    for (auto _ : state) {
        // Advancing the system directly leaves the rest of an engine frame out of the time.
        system.Advance(time);
        benchmark::DoNotOptimize(values.data());
    }
    Report(state);
}
BENCHMARK(AdvanceValueTweens);

void AdvanceTransformMoves(benchmark::State& state) {
    rg::Engine engine;
    for (int i = 0; i < kTweens; ++i) {
        // Each tween moves an object of its own, so 10,000 separate transforms are written.
        rg::GameObject& o = engine.CreateObject("Mover");
        rg::Tween::Move(engine, o.transform(), {1, 2, 3}, kLongDuration);
    }
    rg::TweenSystem& system = rg::TweenSystem::Of(engine);
    const rg::Time time = FrameTime();
    for (auto _ : state) {
        system.Advance(time);
    }
    Report(state);
}
BENCHMARK(AdvanceTransformMoves);

void AdvanceTweensInSequences(benchmark::State& state) {
    // 2,500 sequences of four joined value tweens each: 10,000 tweens driven by sequences.
    rg::Engine engine;
    std::vector<float> values(kTweens);
    for (int s = 0; s < kTweens / 4; ++s) {
        auto seq = rg::Sequence::Create(engine);
        for (int k = 0; k < 4; ++k) {
            // Gives each tween its own slot: sequence 2499 with k 3 writes the last one, 9999.
            const int i = s * 4 + k;
            seq.Join(rg::Tween::Value(engine, 0.0f, 1.0f, kLongDuration,
                                      [&values, i](float v) { values[i] = v; }));
        }
    }
    rg::TweenSystem& system = rg::TweenSystem::Of(engine);
    const rg::Time time = FrameTime();
    for (auto _ : state) {
        system.Advance(time);
        benchmark::DoNotOptimize(values.data());
    }
    Report(state);
}
BENCHMARK(AdvanceTweensInSequences);

}  // namespace
