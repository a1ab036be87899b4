/*
 * Builds a fixed demonstration scene in one pass: fog and camera first, then the named materials,
 * the solid shapes that share them, a line, and a canvas with its widgets. One local helper makes
 * a mesh object from a material, shape, position and scale; the other makes a sized, placed
 * interface object under a given parent and hands it back for more components. Nothing checks for
 * an earlier call, so Build is meant to run once per scene.
 */
#include "app/ShowcaseScene.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace rg::app::showcase {

namespace {

// The material is passed as a shared pointer, so blocks given the same one also share its colour:
// a later SetColor on it reaches them together.
void Block(Engine& engine, const std::shared_ptr<Material>& material, PrimitiveType mesh,
           const Vec3& position, const Vec3& scale) {
    GameObject& o = engine.CreateObject("Block");
    o.transform().SetPosition(position);
    o.transform().SetLocalScale(scale);
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = mesh;
    r.material = material;
}

// Returns the new rectangle so that the caller can add the visible component to the same object,
// or use its transform as the parent of a further widget.
RectTransform& Widget(Engine& engine, Transform& parent, const char* name, Vec2 position,
                      Vec2 size) {
    GameObject& o = engine.CreateObject(name, &parent);
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return rt;
}

}  // namespace

void Build(Engine& engine) {
    // The result is used without a null test, so the render system must be in the engine before
    // Build runs.
    auto* render = engine.GetSystem<RenderSystem>();
    RenderSettings& look = render->settings();
    // From the camera at z -10, the near blocks at z 2 are about 12 m away, short of the fog's
    // start at 15 m. The far block at z 48 is about 58 m away, just inside its end at 60 m.
    look.fog = true;
    look.fogColor = kFogColor;
    look.fogStart = kFogStart;
    look.fogEnd = kFogEnd;

    GameObject& cameraObject = engine.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition(kCameraPosition);
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.fieldOfView = kFieldOfView;
    camera.backgroundColor = kBackground;

    auto floor = render->materials().Get("Floor");
    floor->SetColor({189 / 255.f, 177 / 255.f, 255 / 255.f, 1});
    auto red = render->materials().Get("Red");
    red->SetColor(kRed);
    auto white = render->materials().Get("White");
    white->SetColor(kWhite);
    auto pillar = render->materials().Get("Pillar");
    pillar->SetColor({64 / 255.f, 189 / 255.f, 239 / 255.f, 1});

    Block(engine, floor, PrimitiveType::Plane, {0, 0, 30}, {60, 1, 100});
    Block(engine, red, PrimitiveType::Box, kRedBlock, Vec3(kNearBlockSize));
    Block(engine, white, PrimitiveType::Box, kNearWhiteBlock, Vec3(kNearBlockSize));
    Block(engine, white, PrimitiveType::Box, kFarWhiteBlock, Vec3(kFarBlockSize));
    Block(engine, pillar, PrimitiveType::Cylinder, {-7, 4, 20}, {1.5f, 8, 1.5f});
    Block(engine, pillar, PrimitiveType::Cylinder, {7, 4, 24}, {1.5f, 8, 1.5f});
    Block(engine, red, PrimitiveType::Sphere, {0, 1, 6}, {1.5f, 1.5f, 1.5f});
    Block(engine, pillar, PrimitiveType::Cone, {-4, 1, 10}, {2, 2, 2});
    Block(engine, white, PrimitiveType::Capsule, {4, 1, 10}, {1, 1, 1});

    GameObject& line = engine.CreateObject("Aim Line");
    auto& l = line.AddComponent<LineRenderer>();
    // The second point is the centre of the red sphere placed above at (0, 1, 6), so moving the
    // sphere means moving this end as well.
    l.positions = {Vec3(0, 0.5f, -4), Vec3(0, 1, 6)};
    l.width = 0.05f;
    l.color = {1, 1, 0.4f, 1};

    GameObject& canvasObject = engine.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    Transform& root = canvasObject.transform();

    RectTransform& title = Widget(engine, root, "Title", kTitleCentre, {1000, 220});
    auto& text = title.gameObject().AddComponent<Text>();
    text.SetText(kTitle);
    text.fontSize = kTitleSize;
    text.color = kTitleColor;

    RectTransform& panel = Widget(engine, root, "Start", {0, -700}, {560, 180});
    auto& panelImage = panel.gameObject().AddComponent<Image>();
    panelImage.sprite = Sprite::Rounded;
    panelImage.color = {0.15f, 0.6f, 0.25f, 1};
    panel.gameObject().AddComponent<Button>();
    // A child of the panel with the same size and no offset, so the text keeps to the button when
    // the panel is moved. Resizing the panel needs the same change here.
    RectTransform& label = Widget(engine, panel.transform(), "Label", {0, 0}, {560, 180});
    auto& labelText = label.gameObject().AddComponent<Text>();
    labelText.SetText("Tap to <size=90>start</size>");
    labelText.fontSize = 60;

    RectTransform& coin = Widget(engine, root, "Coin", {-420, 860}, {90, 90});
    coin.gameObject().AddComponent<Image>().sprite = Sprite::Coin;
    coin.gameObject().GetComponent<Image>()->color = {1, 0.8f, 0.1f, 1};
    RectTransform& reload = Widget(engine, root, "Reload", {420, 860}, {110, 110});
    auto& ring = reload.gameObject().AddComponent<Image>();
    ring.sprite = Sprite::Ring;
    ring.fillMethod = FillMethod::Radial;
    // A fill of 0.7 draws 252 of the ring's 360 degrees.
    ring.fillAmount = 0.7f;
}

}  // namespace rg::app::showcase
