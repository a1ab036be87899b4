// Frame time of a battle-sized scene: 400 objects, 150 pigs built from primitives, a full HUD.
// Headless (the null renderer: nothing is gathered or drawn) and, when a display is reachable,
// through OpenGL in a window (meshes: instances drawn after culling; draws: draw calls).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace rg {
namespace {

// Counts top-level objects only: 150 pigs, the camera and 249 blocks. The pigs' parts come on top,
// 7 for each pig or 1050 in all, so 1299 objects carry a MeshRenderer.
constexpr int kObjects = 400;
constexpr int kPigs = 150;

// Position and scale are relative to the parent, so moving a pig's root moves all its parts. The
// material is shared, not copied: a change to it shows on every part that uses it.
void Part(Engine& e, Transform& parent, PrimitiveType mesh, const std::shared_ptr<Material>& m,
          Vec3 position, Vec3 scale) {
    GameObject& o = e.CreateObject("Part", &parent);
    o.transform().SetLocalPosition(position);
    o.transform().SetLocalScale(scale);
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = mesh;
    r.material = m;
}

void BuildScene(Engine& e, RenderSystem& render) {
    render.settings().fog = true;
    // The farthest blocks stand at z 72, which is 84 from the camera along z, so the scene's depth
    // spans most of the fog range.
    render.settings().fogStart = 20;
    render.settings().fogEnd = 90;
    GameObject& cam = e.CreateObject("Main Camera");
    cam.transform().SetPosition({0, 6, -12});
    cam.transform().SetEulerAngles({15, 0, 0});
    cam.AddComponent<Camera>();

    // One material serves all 1050 pig parts.
    auto pink = render.GetMaterial("Pig");
    pink->SetColor({1, 0.7f, 0.75f, 1});
    auto floor = render.GetMaterial("Floor");
    auto pillar = render.GetMaterial("Pillar");
    // A pig: body, head, snout and four legs.
    for (int i = 0; i < kPigs; ++i) {
        GameObject& pig = e.CreateObject("Pig");
        // Pigs stand in 15 columns and 10 rows: pig 0 is at x -18, z 5 and pig 149 at x 17, z 32.
        pig.transform().SetPosition({float(i % 15) * 2.5f - 18, 0, float(i / 15) * 3.0f + 5});
        Transform& t = pig.transform();
        Part(e, t, PrimitiveType::Box, pink, {0, 0.6f, 0}, {0.8f, 0.6f, 1.2f});
        Part(e, t, PrimitiveType::Box, pink, {0, 0.9f, 0.7f}, {0.5f, 0.5f, 0.5f});
        Part(e, t, PrimitiveType::Cylinder, pink, {0, 0.85f, 1.0f}, {0.2f, 0.1f, 0.2f});
        for (int leg = 0; leg < 4; ++leg) {
            // The low bit of the index picks the side and the high bit the end: leg 0 is at
            // (-0.25, -0.4) in x and z, leg 3 at (0.25, 0.4).
            Part(e, t, PrimitiveType::Box, pink,
                 {leg % 2 ? 0.25f : -0.25f, 0.15f, leg / 2 ? 0.4f : -0.4f}, {0.15f, 0.3f, 0.15f});
        }
    }
    // The rest of the level: floor tiles, pillars, crates, soldiers' capsules.
    const int others = kObjects - kPigs - 1;
    for (int i = 0; i < others; ++i) {
        GameObject& o = e.CreateObject("Block");
        // Blocks stand in rows of 25, 4 apart in x and 8 in z. Since 25 is not a multiple of 4,
        // the sequence of shapes shifts by one column from row to row.
        o.transform().SetPosition({float(i % 25) * 4 - 50, 0, float(i / 25) * 8});
        const PrimitiveType types[] = {PrimitiveType::Plane, PrimitiveType::Cylinder,
                                       PrimitiveType::Box, PrimitiveType::Capsule};
        auto& r = o.AddComponent<MeshRenderer>();
        r.mesh = types[i % 4];
        // Only the cylinders take the pillar material; planes, boxes and capsules share the
        // floor's.
        r.material = i % 4 == 1 ? pillar : floor;
        // The planes are scaled by the grid's own spacing, 4 by 8.
        o.transform().SetLocalScale(i % 4 == 0 ? Vec3(4, 1, 8) : Vec3(1, 2, 1));
    }
}

void BuildCanvas(Engine& e) {
    GameObject& c = e.CreateObject("HUD");
    c.AddComponent<Canvas>();
    // Each widget is a direct child of the canvas with only its position and size set. The object
    // is returned so that the caller can add what it shows.
    auto widget = [&](Vec2 at, Vec2 size) -> GameObject& {
        GameObject& o = e.CreateObject("Widget", &c.transform());
        auto& rt = o.AddComponent<RectTransform>();
        rt.SetAnchoredPosition(at);
        rt.SetSizeDelta(size);
        return o;
    };
    // Each weapon takes four widgets around x -300, 0 or 300: button, icon, reload fill and count.
    for (int i = 0; i < 3; ++i) {  // weapon buttons with counts and reload fills
        GameObject& b = widget({-300 + 300.0f * i, -800}, {240, 240});
        b.AddComponent<Image>().sprite = Sprite::Rounded;
        b.AddComponent<Button>();
        GameObject& icon = widget({-300 + 300.0f * i, -790}, {160, 80});
        icon.AddComponent<Image>().sprite = Sprite::Rifle;
        GameObject& fill = widget({-300 + 300.0f * i, -800}, {240, 240});
        auto& f = fill.AddComponent<Image>();
        // A partial radial fill makes this image more than a plain rectangle.
        f.fillMethod = FillMethod::Radial;
        f.fillAmount = 0.4f;
        f.color = {0, 0, 0, 0.4f};
        widget({-300 + 300.0f * i, -900}, {200, 60}).AddComponent<Text>().SetText("30");
    }
    widget({0, 880}, {600, 90}).AddComponent<Text>().SetText("Level 12");
    widget({-420, 880}, {80, 80}).AddComponent<Image>().sprite = Sprite::Coin;
    widget({-300, 880}, {200, 80}).AddComponent<Text>().SetText("1250");
    // Each node is a circle and a number in the same place, from x -350 to 350.
    for (int i = 0; i < 8; ++i) {  // level node strip
        widget({-350 + 100.0f * i, 760}, {70, 70}).AddComponent<Image>().sprite = Sprite::Circle;
        widget({-350 + 100.0f * i, 760}, {70, 70})
            .AddComponent<Text>()
            .SetText(std::to_string(i + 1));
    }
    // This covers the full 1080 by 1920 layout and is nearly transparent, so it has to be blended
    // over everything beneath it.
    widget({0, 0}, {1080, 1920}).AddComponent<Image>().color = {1, 0, 0, 0.05f};  // hit flash
    // The size tag puts two text sizes in one label.
    widget({-275, -509}, {500, 200}).AddComponent<Text>().SetText("Kill X <size=220>3</size>");
}

// Members are destroyed in reverse order, so the engine, with its render device, goes before the
// window whose OpenGL context it uses. Keep the window declared first.
struct Rig {
    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
};

// The window is created before the OpenGL device because the device needs a context. Without
// OpenGL the window stays null. The scene and the HUD are built last, once the systems they rely
// on have been added.
Rig MakeRig(bool gl) {
    Rig rig;
    if (gl) {
        // Vertical sync is off, as waiting for the display would otherwise set the frame time. The
        // size matches the headless Screen below, so both benchmarks lay out the same HUD.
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
    std::unique_ptr<RenderDevice> device;
    if (gl) {
        device = std::make_unique<GlRenderDevice>();
    } else {
        device = std::make_unique<NullRenderDevice>();
    }
    auto& render = e.AddSystem(std::make_unique<RenderSystem>(std::move(device)));
    e.AddSystem(std::make_unique<UiSystem>());
    BuildScene(e, render);
    BuildCanvas(e);
    return rig;
}

void BM_FrameHeadless(benchmark::State& state) {
    Rig rig = MakeRig(false);
    // The first frame is run untimed, so that one-time setup does not count.
    rig.engine->Frame(1.0 / 60);
    for (auto _ : state) {
        rig.engine->Frame(1.0 / 60);
    }
    state.counters["meshes"] =
        double(rig.engine->GetSystem<RenderSystem>()->device().stats().meshes);
}
BENCHMARK(BM_FrameHeadless)->Unit(benchmark::kMillisecond);

void BM_FrameOpenGl(benchmark::State& state) {
    // This must come before MakeRig, which would try to open a window. Only an unset variable is
    // caught here.
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display");
        return;
    }
    Rig rig = MakeRig(true);
    rig.engine->Frame(1.0 / 60);
    for (auto _ : state) {
        rig.engine->Frame(1.0 / 60);
        glFinish();  // count the drawing itself, not only its submission
        // Presenting is inside the loop and so part of the measured time.
        rig.window->Present();
    }
    // This refers to data held by the device, so the counters are filled in before the engine is
    // reset.
    const RenderStats& stats = rig.engine->GetSystem<RenderSystem>()->device().stats();
    state.counters["meshes"] = double(stats.meshes);
    state.counters["draws"] = double(stats.drawCalls);
    rig.engine.reset();
}
// Wall time is used because waiting in glFinish for the graphics card may take little processor
// time.
BENCHMARK(BM_FrameOpenGl)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace rg
