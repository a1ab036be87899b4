// Query and crowd costs on a level-sized scene: 300 colliders over a 200 m square, and a crowd
// of 60 agents walking a navigation mesh. Counters read as time per query and per agent.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

namespace {

using namespace rg;

// The ground slab counts as one of these, so the loop in MakeLevel starts at 1 and adds 299
// things.
constexpr int kColliders = 300;
constexpr int kRays = 1000;
constexpr int kSweeps = 200;
constexpr int kAgents = 60;

/// A level: a ground slab, then walls, crates, units and props on their game layers.
std::unique_ptr<Engine> MakeLevel() {
    // The seed is fixed and every size and place is drawn from this engine's generator, so each
    // benchmark measures the same layout. Adding or reordering a draw here changes everything
    // drawn after it, including the rays and the agents' places.
    auto engine = std::make_unique<Engine>(EngineSettings{.seed = 7});
    Random& random = engine->random();
    GameObject& ground = engine->CreateObject("ground");
    ground.SetLayer(kGroundLayer);
    // The slab is 1 m thick and centred half a metre down, which puts its top at height 0.
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({200, 1, 200});
    const int layers[] = {0, kGroundLayer, 17, 18, 20};
    for (int i = 1; i < kColliders; ++i) {
        GameObject& o = engine->CreateObject("thing");
        // Layers repeat every five things and shapes every three. As 3 and 5 share no factor, each
        // shape turns up on each layer within 15 things.
        o.SetLayer(layers[i % 5]);
        // Centres stay within 95 m of the middle, 5 m inside the slab's edge at 100 m. The braced
        // list draws x, y and z in that order.
        o.transform().SetPosition(
            {random.Range(-95.0f, 95.0f), random.Range(0.0f, 3.0f), random.Range(-95.0f, 95.0f)});
        o.transform().SetEulerAngles({0, random.Range(0.0f, 360.0f), 0});
        switch (i % 3) {
            case 0:
                o.AddComponent<BoxCollider>().SetSize(
                    {random.Range(0.5f, 6.0f), random.Range(0.5f, 4.0f), random.Range(0.5f, 6.0f)});
                break;
            case 1:
                o.AddComponent<SphereCollider>().SetRadius(random.Range(0.3f, 2.0f));
                break;
            default:
                o.AddComponent<CapsuleCollider>().SetSize(0.4f, 1.8f);
                break;
        }
    }
    return engine;
}

// The direction is not of unit length: it is the whole offset from the origin to the target.
struct Ray {
    Vec3 origin;
    Vec3 direction;
};

// Call this after MakeLevel, as it goes on drawing from the same generator.
std::vector<Ray> MakeRays(Random& random, int count) {
    std::vector<Ray> rays;
    for (int i = 0; i < count; ++i) {
        // From a post above the level, aimed down into it, as the player's shots are.
        const Vec3 origin(random.Range(-20.0f, 20.0f), 8, -100);
        const Vec3 target(random.Range(-95.0f, 95.0f), random.Range(0.0f, 3.0f),
                          random.Range(-95.0f, 95.0f));
        // An origin of (0, 8, -100) and a target of (0, 0, 0) give the direction (0, -8, 100). The
        // target only aims the ray; how far it may reach is passed separately by the callers, as
        // 1000.
        rays.push_back({origin, target - origin});
    }
    return rays;
}

void BM_Raycast(benchmark::State& state) {
    auto engine = MakeLevel();
    PhysicsWorld& world = PhysicsWorld::Of(*engine);
    const auto rays = MakeRays(engine->random(), kRays);
    // Things on layer 17 are among the colliders but outside this mask, so the query has to reject
    // some candidates by layer.
    const QueryFilter hurt{LayerBit(0) | LayerBit(18) | LayerBit(20), TriggerRule::Ignore};
    int hits = 0;
    for (auto _ : state) {
        for (const Ray& r : rays) {
            hits += world.Raycast(r.origin, r.direction, 1000, hurt) ? 1 : 0;
        }
    }
    // Using the sum keeps the compiler from dropping the queries as work without a result.
    benchmark::DoNotOptimize(hits);
    // The flags multiply the count by the iterations, divide by the time and invert the result,
    // giving seconds per ray. An iteration of 2 ms over 1000 rays reads as 2 microseconds.
    state.counters["per_ray"] = benchmark::Counter(
        kRays, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // The hits add up over all iterations, so the divisor must too: 250 hits in each of 10
    // iterations is 2500 / 10000 = 0.25.
    state.counters["hit_fraction"] =
        static_cast<double>(hits) / (static_cast<double>(kRays) * state.iterations());
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

void BM_SphereCast(benchmark::State& state) {
    auto engine = MakeLevel();
    PhysicsWorld& world = PhysicsWorld::Of(*engine);
    const auto rays = MakeRays(engine->random(), kSweeps);
    int hits = 0;
    for (auto _ : state) {
        for (const Ray& r : rays) {
            // No filter is passed here, unlike in BM_Raycast, so the two hit counts are not
            // comparable.
            hits += world.SphereCast(r.origin, 0.3f, r.direction, 1000) ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.counters["per_sweep"] = benchmark::Counter(
        kSweeps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SphereCast)->Unit(benchmark::kMicrosecond);

void BM_SphereCastAll(benchmark::State& state) {
    auto engine = MakeLevel();
    PhysicsWorld& world = PhysicsWorld::Of(*engine);
    const auto rays = MakeRays(engine->random(), kSweeps);
    size_t hits = 0;
    for (auto _ : state) {
        for (const Ray& r : rays) {
            // Adding up the sizes makes use of every returned list; one sweep can add more than 1.
            hits += world.SphereCastAll(r.origin, 0.3f, r.direction, 1000).size();
        }
    }
    benchmark::DoNotOptimize(hits);
    state.counters["per_sweep"] = benchmark::Counter(
        kSweeps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SphereCastAll)->Unit(benchmark::kMicrosecond);

void BM_CrowdStep(benchmark::State& state) {
    auto engine = MakeLevel();
    // The navigation mesh is built from the level alone, before any agent is added to the scene.
    NavWorld::Build(engine->scenes().activeScene());
    Random& random = engine->random();
    std::vector<NavAgent*> agents;
    for (int i = 0; i < kAgents; ++i) {
        GameObject& o = engine->CreateObject("soldier");
        // Agents start in a strip at z 60 to 90 and are sent to one at z -90 to -60, so the first
        // walk crosses at least 120 m of the level.
        o.transform().SetPosition({random.Range(-80.0f, 80.0f), 0, random.Range(60.0f, 90.0f)});
        agents.push_back(&o.AddComponent<NavAgent>());
    }
    auto sendOn = [&](NavAgent& a) {
        a.SetDestination({random.Range(-80.0f, 80.0f), 0, random.Range(-90.0f, -60.0f)});
    };
    for (NavAgent* a : agents) {
        sendOn(*a);
    }
    // One untimed frame lets the first-frame work happen before measuring starts.
    engine->Frame(0.02);
    NavigationSystem& navigation = NavigationSystem::Of(*engine);
    for (auto _ : state) {
        navigation.PhysicsStep(0.02);  // one step: the crowd moves, transforms follow
        state.PauseTiming();
        for (NavAgent* a : agents) {
            // An agent within 1 m of its goal gets another, so the crowd keeps walking. New goals
            // lie in the same far strip, so later walks are shorter than the first crossing. The
            // timer is paused so that this loop is not charged to the step.
            if (a->remainingDistance() < 1) {
                sendOn(*a);
            }
        }
        state.ResumeTiming();
    }
    state.counters["per_agent"] = benchmark::Counter(
        kAgents, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CrowdStep)->Unit(benchmark::kMicrosecond);

}  // namespace
