// What the fight's effects cost on top of a battle-sized frame: the render benchmark's scene
// (400 objects, 150 pigs, a full HUD) plus 40 soldiers, measured bare and again with what a heavy
// moment of the fight adds — a blob shadow under every soldier, the friendly pigs and the props
// near the fight, a Gatling burst's tracers, muzzle flash
// and impact puffs and sparks in flight (from the game's own templates and components), and the
// health and threat display. Compare the two rows of each renderer: the ratio is the cost.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Layers.h"
#include "game/effects/BlobShadow.h"
#include "game/effects/EffectBurst.h"

namespace rg {
namespace {

constexpr int kObjects = 400;
constexpr int kPigs = 150;
constexpr int kUnits = 40;          // soldiers on a crowded node, as capsules
constexpr int kShadowedPigs = 10;   // the friendly pigs in front of the player
constexpr int kShadowedProps = 12;  // crates, drums and the like near the fight
constexpr int kTracerCount = 40;    // 20 rounds a second, each alive about two seconds
constexpr int kImpacts = 10;        // 20 hits a second, each effect alive about half a second

void Part(Engine& e, Transform& parent, PrimitiveType mesh, const std::shared_ptr<Material>& m,
          Vec3 position, Vec3 scale) {
    GameObject& o = e.CreateObject("Part", &parent);
    o.transform().SetLocalPosition(position);
    o.transform().SetLocalScale(scale);
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = mesh;
    r.material = m;
}

void BuildScene(Engine& e, RenderSystem& render, bool effects) {  // effects: the shadows
    render.settings().fog = true;
    render.settings().fogStart = 20;
    render.settings().fogEnd = 90;
    GameObject& cam = e.CreateObject("Main Camera");
    cam.transform().SetPosition({0, 6, -12});
    cam.transform().SetEulerAngles({15, 0, 0});
    cam.AddComponent<Camera>();
    GameObject& ground = e.CreateObject("Ground");
    ground.SetLayer(game::Layer::Ground);
    ground.transform().SetPosition({0, -0.5f, 40});
    ground.AddComponent<BoxCollider>().SetSize({200, 1, 200});

    auto pink = render.GetMaterial("Pig");
    pink->SetColor({1, 0.7f, 0.75f, 1});
    auto floor = render.GetMaterial("Floor");
    auto pillar = render.GetMaterial("Pillar");
    auto cloth = render.GetMaterial("AIEnemyCloth");
    for (int i = 0; i < kPigs; ++i) {
        GameObject& pig = e.CreateObject("Pig");
        pig.transform().SetPosition({float(i % 15) * 2.5f - 18, 0, float(i / 15) * 3.0f + 5});
        Transform& t = pig.transform();
        Part(e, t, PrimitiveType::Box, pink, {0, 0.6f, 0}, {0.8f, 0.6f, 1.2f});
        Part(e, t, PrimitiveType::Box, pink, {0, 0.9f, 0.7f}, {0.5f, 0.5f, 0.5f});
        Part(e, t, PrimitiveType::Cylinder, pink, {0, 0.85f, 1.0f}, {0.2f, 0.1f, 0.2f});
        for (int leg = 0; leg < 4; ++leg) {
            Part(e, t, PrimitiveType::Box, pink,
                 {leg % 2 ? 0.25f : -0.25f, 0.15f, leg / 2 ? 0.4f : -0.4f}, {0.15f, 0.3f, 0.15f});
        }
        if (effects && i < kShadowedPigs) {
            pig.AddComponent<game::BlobShadow>().radius = 0.5f;
        }
    }
    for (int i = 0; i < kUnits; ++i) {
        GameObject& unit = e.CreateObject("Unit");
        unit.transform().SetPosition({float(i % 10) * 3.0f - 14, 0, float(i / 10) * 4.0f + 40});
        Part(e, unit.transform(), PrimitiveType::Capsule, cloth, {0, 1, 0}, {0.6f, 0.9f, 0.6f});
        if (effects) {
            unit.AddComponent<game::BlobShadow>().radius = 0.55f;
        }
    }
    const int others = kObjects - kPigs - 1;
    for (int i = 0; i < others; ++i) {
        GameObject& o = e.CreateObject("Block");
        o.transform().SetPosition({float(i % 25) * 4 - 50, 0, float(i / 25) * 8});
        const PrimitiveType types[] = {PrimitiveType::Plane, PrimitiveType::Cylinder,
                                       PrimitiveType::Box, PrimitiveType::Capsule};
        auto& r = o.AddComponent<MeshRenderer>();
        r.mesh = types[i % 4];
        r.material = i % 4 == 1 ? pillar : floor;
        o.transform().SetLocalScale(i % 4 == 0 ? Vec3(4, 1, 8) : Vec3(1, 2, 1));
        if (effects && i % 4 == 2 && i < kShadowedProps * 4) {  // crates and drums
            o.AddComponent<game::BlobShadow>().radius = 0.75f;
        }
    }
}

// The burst in flight: bullets with tracers, the muzzle flash and impact effects. Spawned again
// whenever the effects expire, so every measured frame carries the same load.
class Burst {
  public:
    Burst(Engine& e, bool effects)
        : engine_(&e), resources_(e.GetSystem<Resources>()), effects_(effects) {}
    void Keep() {
        if (!effects_) {
            return;
        }
        std::erase_if(live_, [](const ObjectRef& r) { return !r.get(); });
        while (static_cast<int>(live_.size()) < kImpacts) {
            const int n = spawned_++;
            const char* path = n % 2 ? "Effect/HitPuff" : "Effect/HitSpark";
            const Vec3 at(float(n % 7) * 2 - 6, 1, 40 + float(n % 3));
            live_.emplace_back(&Instantiate(*resources_->LoadTemplate(path), nullptr, at,
                                            LookRotation(Vec3(0, 0, -1))));
        }
        if (!flash_.get()) {
            flash_ =
                ObjectRef(&Instantiate(*resources_->LoadTemplate("Effect/MuzzleFlash_JiaTeLin"),
                                       nullptr, Vec3(0.3f, 5.5f, -10), Quat(1, 0, 0, 0)));
        }
    }
    void MakeTracers() {
        // What a bullet draws: its tracer (the bullets' own physics is not the effects' cost).
        auto tracer = engine_->GetSystem<RenderSystem>()->GetMaterial("Tracer");
        for (int i = 0; i < kTracerCount; ++i) {
            GameObject& b = engine_->CreateObject("Bullet");
            b.transform().SetPosition(Vec3(float(i % 5) - 2, 3, float(i) * 1.5f - 5));
            Part(*engine_, b.transform(), PrimitiveType::Box, tracer, {0, 0, -0.8f},
                 {0.035f, 0.035f, 1.6f});
        }
    }

  private:
    Engine* engine_;
    Resources* resources_;
    std::vector<ObjectRef> live_;
    ObjectRef flash_;
    bool effects_;
    int spawned_ = 0;
};

void BuildCanvas(Engine& e, bool effects) {
    GameObject& c = e.CreateObject("UIRoot");
    c.AddComponent<Canvas>();
    auto widget = [&](Vec2 at, Vec2 size) -> GameObject& {
        GameObject& o = e.CreateObject("Widget", &c.transform());
        auto& rt = o.AddComponent<RectTransform>();
        rt.SetAnchoredPosition(at);
        rt.SetSizeDelta(size);
        return o;
    };
    for (int i = 0; i < 3; ++i) {
        GameObject& b = widget({-300 + 300.0f * i, -800}, {240, 240});
        b.AddComponent<Image>().sprite = Sprite::Rounded;
        widget({-300 + 300.0f * i, -790}, {160, 80}).AddComponent<Image>().sprite = Sprite::Rifle;
        widget({-300 + 300.0f * i, -900}, {200, 60}).AddComponent<Text>().SetText("30");
    }
    widget({0, 880}, {600, 90}).AddComponent<Text>().SetText("Level 12");
    for (int i = 0; i < 8; ++i) {
        widget({-350 + 100.0f * i, 760}, {70, 70}).AddComponent<Image>().sprite = Sprite::Circle;
    }
    if (effects) {
        // The health pips, the hit marker and every out-of-sight marker showing at once.
        GameObject& hud =
            Instantiate(*e.GetSystem<Resources>()->LoadTemplate("UI/ThreatHud"), &c.transform());
        for (Transform* child : hud.transform().children()) {
            child->gameObject().SetActive(true);
        }
    }
}

struct Rig {
    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Burst> burst;
};

// Parts of the load, as bits of the benchmark's argument.
enum Load { kShadows = 1, kBursts = 2, kHud = 4, kTracers = 8, kAll = 15 };

Rig MakeRig(bool gl, int load) {
    Rig rig;
    if (gl) {
        rig.window = std::make_unique<Window>(WindowSettings{
            .title = "bench", .width = 540, .height = 960, .vsync = false, .hidden = true});
    }
    rig.engine = std::make_unique<Engine>(EngineSettings{.seed = 1});
    Engine& e = *rig.engine;
    if (gl) {
        e.AddSystem(std::make_unique<Screen>(*rig.window));
    } else {
        e.AddSystem(std::make_unique<Screen>(540, 960));
    }
    e.AddSystem(std::make_unique<Input>());
    e.AddSystem(std::make_unique<Resources>(std::filesystem::path(RG_SOURCE_DIR) / "content"));
    e.AddSystem(std::make_unique<PhysicsWorld>());
    std::unique_ptr<RenderDevice> device;
    if (gl) {
        device = std::make_unique<GlRenderDevice>();
    } else {
        device = std::make_unique<NullRenderDevice>();
    }
    auto& render = e.AddSystem(std::make_unique<RenderSystem>(std::move(device)));
    e.AddSystem(std::make_unique<UiSystem>());
    BuildScene(e, render, load & kShadows);
    BuildCanvas(e, load & kHud);
    if (load & (kBursts | kTracers)) {
        rig.burst = std::make_unique<Burst>(e, load & kBursts);
        if (load & kTracers) {
            rig.burst->MakeTracers();
        }
        rig.burst->Keep();
    }
    return rig;
}

void Frame(Rig& rig) {
    if (rig.burst) {
        rig.burst->Keep();
    }
    rig.engine->Frame(1.0 / 60);
}

void BM_BattleFrameHeadless(benchmark::State& state) {
    Rig rig = MakeRig(false, static_cast<int>(state.range(0)));
    Frame(rig);
    for (auto _ : state) {
        Frame(rig);
    }
    state.counters["meshes"] =
        double(rig.engine->GetSystem<RenderSystem>()->device().stats().meshes);
}
// Arguments: 0 bare, 15 everything; 1 shadows, 2 bursts, 4 display, 8 tracers alone.
BENCHMARK(BM_BattleFrameHeadless)
    ->ArgName("load")
    ->Arg(0)
    ->Arg(kAll)
    ->Unit(benchmark::kMillisecond);

void BM_BattleFrameOpenGl(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display");
        return;
    }
    Rig rig = MakeRig(true, static_cast<int>(state.range(0)));
    Frame(rig);
    for (auto _ : state) {
        Frame(rig);
        glFinish();  // count the drawing itself, not only its submission
        rig.window->Present();
    }
    state.counters["meshes"] =
        double(rig.engine->GetSystem<RenderSystem>()->device().stats().meshes);
    state.counters["sprites"] =
        double(rig.engine->GetSystem<RenderSystem>()->device().stats().sprites);
    rig.engine.reset();
}
BENCHMARK(BM_BattleFrameOpenGl)
    ->ArgName("load")
    ->Arg(0)
    ->Arg(kAll)
    ->Arg(kShadows)
    ->Arg(kBursts)
    ->Arg(kHud)
    ->Arg(kTracers)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace rg
