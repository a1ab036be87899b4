// Content throughput: instantiating a 200-object template and loading a 2,000-object scene, in
// microseconds per object (the us_per_object counter).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>

#include <filesystem>
#include <fstream>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoading.h"
#include "engine/core/Engine.h"

namespace rg {
namespace {

namespace fs = std::filesystem;

// Holds one field of each of four kinds (number, vector, colour, object reference), so building an
// object covers plain values as well as a reference to resolve.
class BenchPart : public Component {
    RG_COMPONENT(BenchPart)
  public:
    int hitPoints_ = 0;
    Vec3 offset_{0, 0, 0};
    Color tint_;
    ObjectRef owner_;
};
// The type name and the field names here must match the keys PartObject writes into the JSON;
// rename both sides together.
RG_REGISTER_COMPONENT(BenchPart, "BenchPart") {
    t.Field("hitPoints", &BenchPart::hitPoints_);
    t.Field("offset", &BenchPart::offset_);
    t.Field("tint", &BenchPart::tint_);
    t.Field("owner", &BenchPart::owner_);
}

// Appended rather than added: "x" + std::to_string(n) trips a false GCC 12 warning.
std::string Named(const char* prefix, int n) {
    std::string out(prefix);
    out.append(std::to_string(n));
    return out;
}

// One object with a component whose reference points back at `owner`.
Json PartObject(const std::string& name, const std::string& owner) {
    return {{"name", name},
            {"position", {1, 2, 3}},
            {"rotation", {0, 45, 0}},
            {"components",
             {{{"type", "BenchPart"},
               {"fields",
                {{"hitPoints", 50},
                 {"offset", {0, 1, 0}},
                 {"tint", {200, 100, 50, 255}},
                 {"owner", owner}}}}}}};
}

// 1 root with 199 children in groups of ten (two levels below the root).
Json TemplateOf200() {
    Json root = PartObject("Root", ".");
    root["kind"] = "template";
    root["children"] = Json::array();
    // Counts the root. Each full group adds ten objects, itself and nine parts, so 19 groups reach
    // 191; the twentieth adds itself and eight parts to end at exactly 200, which is why the inner
    // loop checks the total too.
    int made = 1;
    for (int g = 0; made < 200; ++g) {
        std::string group = Named("G", g);
        Json groupObject = PartObject(group, ".");
        ++made;
        groupObject["children"] = Json::array();
        for (int i = 0; i < 9 && made < 200; ++i, ++made) {
            groupObject["children"].push_back(PartObject(Named("P", i), group));
        }
        root["children"].push_back(std::move(groupObject));
    }
    return root;
}

Json SceneOf2000() {
    Json roots = Json::array();
    // 200 roots of ten objects each make the 2,000 that BM_LoadScene2000 divides by. Root names
    // are unique, while C0 to C8 repeat under each root, so owners refer to the root's name.
    for (int r = 0; r < 200; ++r) {
        std::string name = Named("R", r);
        Json root = PartObject(name, name);
        root["children"] = Json::array();
        for (int i = 0; i < 9; ++i) {
            root["children"].push_back(PartObject(Named("C", i), name));
        }
        roots.push_back(std::move(root));
    }
    return {{"kind", "scene"}, {"roots", roots}};
}

// Writes the content files on construction and deletes them on destruction. The process id in the
// folder name keeps benchmarks running at the same time apart. Declare it before the engine and
// resources, so that it is destroyed after them.
struct ContentFolder {
    ContentFolder() {
        root = fs::temp_directory_path() / Named("rg-content-bench-", getpid());
        fs::create_directories(root / "Scenes");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything loads it.
        std::ofstream(root / "Big.json") << TemplateOf200().dump();
        std::ofstream(root / "Scenes" / "Big.json") << SceneOf2000().dump();
    }
    ~ContentFolder() { fs::remove_all(root); }
    fs::path root;
};

using Clock = std::chrono::steady_clock;

// Report the timed part as microseconds per object built.
void PerObject(benchmark::State& state, Clock::duration timed, double objects) {
    // The time is the sum over all iterations, so it is divided by both counts: 4,000 us over 10
    // iterations of 200 objects gives 2.
    double us = std::chrono::duration<double, std::micro>(timed).count();
    state.counters["us_per_object"] = us / (objects * static_cast<double>(state.iterations()));
}

void BM_InstantiateTemplate200(benchmark::State& state) {
    ContentFolder folder;
    Engine engine(EngineSettings{.seed = 1});
    Resources resources(folder.root);
    // Loaded once outside the loop, so reading the file is not part of the figure.
    auto tpl = resources.LoadTemplate("Big");
    Clock::duration timed{};
    for (auto _ : state) {
        auto start = Clock::now();
        GameObject& made = Instantiate(*tpl, nullptr, Vec3(0, 0, 5), Quat(1, 0, 0, 0));
        timed += Clock::now() - start;
        state.PauseTiming();
        // Destroyed untimed in each iteration; otherwise the engine would fill with copies from
        // earlier ones.
        engine.DestroyImmediate(made);
        state.ResumeTiming();
    }
    PerObject(state, timed, static_cast<double>(tpl->objectCount()));
}
BENCHMARK(BM_InstantiateTemplate200)->Unit(benchmark::kMicrosecond);

// The whole load: reading and checking the file (cache emptied each time), then building it.
void BM_LoadScene2000(benchmark::State& state) {
    ContentFolder folder;
    Engine engine(EngineSettings{.seed = 1});
    // The engine owns this Resources, and the reference is used below to empty its cache.
    auto& resources = engine.AddSystem(std::make_unique<Resources>(folder.root));
    InstallSceneLoader(engine, resources);
    Clock::duration timed{};
    for (auto _ : state) {
        state.PauseTiming();
        resources.ClearCache();
        state.ResumeTiming();
        auto start = Clock::now();
        auto load = engine.scenes().LoadAdditiveAsync("Big");
        // The load is requested first and must be finished by this single frame, as the check
        // below takes a missing scene for a failure. The figure therefore includes one engine
        // frame.
        engine.Frame(1.0 / 60);
        timed += Clock::now() - start;
        state.PauseTiming();
        if (!load->scene) {
            state.SkipWithError(load->error.c_str());
            // SkipWithError does not leave the loop by itself.
            break;
        }
        engine.scenes().Unload(*load->scene);
        // Gives the unload a frame of its own while the timer is paused, before the next load
        // starts.
        engine.Frame(1.0 / 60);
        state.ResumeTiming();
    }
    PerObject(state, timed, 2000);
}
BENCHMARK(BM_LoadScene2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rg
