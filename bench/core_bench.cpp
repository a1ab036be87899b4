// Cost of the engine core's frame: per-frame hooks over many objects, and resuming routines.
// Each benchmark reports its time per object (or per routine) as "per_object".
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A component with the per-frame work of a typical game behaviour: read the transform, move it.
class Drifter : public rg::Component {
  protected:
    void OnFrame() override {
        rg::Transform& t = transform();
        t.SetLocalPosition(t.localPosition() + rg::Vec3(0, 0, 0.01f));
    }
    void OnPhysicsStep() override { ++steps_; }

  private:
    int steps_ = 0;
};

rg::Routine Loop() {
    for (;;) {
        co_await rg::NextFrame{};
    }
}

rg::Routine Waiter() {
    for (;;) {
        co_await rg::WaitSeconds{0.1};
    }
}

void ReportPerItem(benchmark::State& state, int64_t items) {
    state.SetItemsProcessed(state.iterations() * items);
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations() * items),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A frame of N objects, each with a per-frame component, in a shallow tree (parents of ten).
void BM_FrameWithObjects(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    rg::Engine engine({.seed = 1});
    rg::Transform* parent = nullptr;
    for (int i = 0; i < n; ++i) {
        rg::GameObject& o = engine.CreateObject("o", i % 10 == 0 ? nullptr : parent);
        if (i % 10 == 0) {
            parent = &o.transform();
        }
        o.AddComponent<Drifter>();
    }
    engine.Frame(kFrame);
    for (auto _ : state) {
        engine.Frame(kFrame);
    }
    ReportPerItem(state, n);
}
BENCHMARK(BM_FrameWithObjects)->Arg(2000)->Unit(benchmark::kMicrosecond);

// A frame in which N routines resume (one per host), and the same with timed waits that mostly
// stay asleep.
void BM_RoutineResume(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool timed = state.range(1) != 0;
    rg::Engine engine({.seed = 1});
    for (int i = 0; i < n; ++i) {
        rg::GameObject& o = engine.CreateObject("host");
        o.AddComponent<rg::Component>().StartRoutine(timed ? Waiter() : Loop());
    }
    engine.Frame(kFrame);
    for (auto _ : state) {
        engine.Frame(kFrame);
    }
    ReportPerItem(state, n);
}
BENCHMARK(BM_RoutineResume)->Args({2000, 0})->Args({2000, 1})->Unit(benchmark::kMicrosecond);

}  // namespace
