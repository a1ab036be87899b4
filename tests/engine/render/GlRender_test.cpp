// Renders small scenes with the OpenGL device in a hidden window and reads the pixels back.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessPass.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiSystem.h"
#include "support/EngineFixture.h"

namespace rg {
namespace {

// With a square window the view is as wide as it is high, and its centre is pixel (100, 100).
constexpr int kWidth = 200;
constexpr int kHeight = 200;

// The camera stands at z = -10 and looks along +z, so the world origin lands in the middle of the
// image and a smaller z is nearer. Tests build a scene, run a frame, and compare single pixels or
// the device's counters for that frame.
class GlRenderTest : public test::EngineTest {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) {
            GTEST_SKIP() << "needs a display (./run-tests starts one)";
        }
        EngineTest::SetUp();
        // The window comes before the systems: Screen is built from it, and OpenGL calls need a
        // context to work in.
        window_ = std::make_unique<Window>(WindowSettings{
            .title = "test", .width = kWidth, .height = kHeight, .vsync = false, .hidden = true});
        engine().AddSystem(std::make_unique<Screen>(*window_));
        render_ =
            &engine().AddSystem(std::make_unique<RenderSystem>(std::make_unique<GlRenderDevice>()));
        engine().AddSystem(std::make_unique<UiSystem>());
        GameObject& o = engine().CreateObject("Camera");
        o.transform().SetPosition({0, 0, -10});
        camera_ = &o.AddComponent<Camera>();
        camera_->backgroundColor = {0, 0, 0, 1};
        render_->settings().ambient = 1.0f;  // colours come out as set
    }
    void TearDown() override {
        // The engine owns the render device, whose OpenGL objects have to be released while their
        // context still exists, so the window goes last.
        engine_.reset();
        window_.reset();
    }
    // Sets no mesh, which leaves the renderer's initial one, a box. The renderer is returned so
    // that a test can choose another shape or turn it.
    MeshRenderer& Box(const Vec3& position, const Vec3& scale, std::shared_ptr<Material> m) {
        GameObject& o = engine().CreateObject("Box");
        o.transform().SetPosition(position);
        o.transform().SetLocalScale(scale);
        auto& r = o.AddComponent<MeshRenderer>();
        r.material = std::move(m);
        return r;
    }
    /// Return the pixel at a screen point (origin lower-left) after one frame, channels 0..1.
    Vec3 PixelAfterFrame(Vec2 screen) {
        Frames(1);
        // The whole image is kept, so Pixel can look at further points of the same frame without
        // drawing again.
        last_ = render_->device().ReadPixels();
        return Pixel(screen);
    }
    // Needs the image that PixelAfterFrame left in last_. Points off the screen are clamped to the
    // nearest edge pixel, and alpha is dropped.
    Vec3 Pixel(Vec2 screen) const {
        const int x = std::clamp(int(screen.x), 0, last_.width - 1);
        // Image rows run from the top while screen y runs from the bottom: with 200 rows, y = 0
        // reads row 199 and y = 150 reads row 49.
        const int y = std::clamp(last_.height - 1 - int(screen.y), 0, last_.height - 1);
        // Four bytes per pixel, row after row: screen point (100, 100) is row 99, column 100, so
        // its red is at (99 * 200 + 100) * 4 = 79600.
        const size_t i = (size_t(y) * size_t(last_.width) + size_t(x)) * 4;
        return Vec3(last_.rgba[i], last_.rgba[i + 1], last_.rgba[i + 2]) / 255.0f;
    }
    Vec2 Projected(const Vec3& world) const { return Vec2(camera_->WorldToScreenPoint(world)); }

    std::unique_ptr<Window> window_;
    RenderSystem* render_ = nullptr;
    Camera* camera_ = nullptr;
    PixelImage last_;
};

// The limit is the distance over the three channels together. 0.02 is about 5 steps of 255, enough
// for rounding when half-transparent colours are stored as bytes.
void ExpectColor(const Vec3& pixel, const Vec3& expected) {
    EXPECT_LT(glm::length(pixel - expected), 0.02f) << pixel.r << " " << pixel.g << " " << pixel.b;
}

TEST_F(GlRenderTest, SharedMaterialRecolorsEveryUserInTheSameFrame) {
    auto floor = render_->materials().Get("Floor", MaterialShader::Unlit);
    floor->SetColor({1, 0, 0, 1});
    // Asking again by name alone must give the material made above, with its shader and colour, or
    // the later change of colour would miss the boxes.
    Box({-2, 0, 0}, Vec3(1), render_->materials().Get("Floor"));
    Box({2, 0, 0}, Vec3(1), render_->materials().Get("Floor"));
    ExpectColor(PixelAfterFrame(Projected({-2, 0, 0})), {1, 0, 0});
    floor->SetColor({0, 1, 0, 1});
    ExpectColor(PixelAfterFrame(Projected({-2, 0, 0})), {0, 1, 0});
    // Read from the same image as the line before, which shows that both boxes changed in one
    // frame.
    ExpectColor(Pixel(Projected({2, 0, 0})), {0, 1, 0});
}

TEST_F(GlRenderTest, CloneDrawsOverTheOriginalOnlyWithHigherDepth) {
    camera_->backgroundColor = {1, 0, 0, 1};
    // There are no meshes, and the clone has the same view as the original, so the pixel shows the
    // background of whichever camera cleared the colour last. With DepthOnly the clone leaves the
    // original's red in place.
    Camera& clone = CloneCamera(*camera_);
    clone.backgroundColor = {0, 0, 1, 1};
    const struct {
        float depth;
        ClearFlags clear;
        Vec3 seen;
        int camerasDrawn;  // a camera painted over by a later solid clear is not drawn
    } cases[] = {
        {1, ClearFlags::SolidColor, {0, 0, 1}, 1},
        {-1, ClearFlags::SolidColor, {1, 0, 0}, 1},
        {1, ClearFlags::DepthOnly, {1, 0, 0}, 2},  // overlays the original
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        clone.depth = c.depth;
        clone.clearFlags = c.clear;
        ExpectColor(PixelAfterFrame({100, 100}), c.seen);
        EXPECT_EQ(render_->device().stats().cameras, c.camerasDrawn);
    }
}

TEST_F(GlRenderTest, BackFacesAreCulledAndFrontFacesLit) {
    // The light travels away from the camera, so only faces turned to it are lit; without
    // ambient light a back face showing through would be black.
    render_->settings().ambient = 0;
    render_->settings().lightDirection = {0, 0, 1};
    // Each case replaces the last in place; the sun's map, drawn a frame ahead, would still hold
    // the last case's shape for the frame looked at.
    render_->settings().shadows.enabled = false;
    const Vec3 red{1, 0, 0};
    const struct {
        const char* name;
        PrimitiveType mesh;
        Vec3 euler;
        Vec3 scale;
        Vec3 seen;
    } cases[] = {
        {"box", PrimitiveType::Box, {0, 0, 0}, Vec3(2), red},
        {"mirrored box", PrimitiveType::Box, {0, 0, 0}, {-2, 2, 2}, red},
        {"plane facing the camera", PrimitiveType::Plane, {-90, 0, 0}, Vec3(4), red},
        {"plane facing away", PrimitiveType::Plane, {90, 0, 0}, Vec3(4), {0, 0, 0}},
    };
    auto lit = render_->materials().Get("Lit");
    lit->SetColor({1, 0, 0, 1});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeshRenderer& r = Box({0, 0, 0}, c.scale, lit);
        r.mesh = c.mesh;
        r.transform().SetEulerAngles(c.euler);
        ExpectColor(PixelAfterFrame({100, 100}), c.seen);
        engine().DestroyImmediate(r.gameObject());
    }
}

TEST_F(GlRenderTest, MeshesDrawInstancedOnePerPrimitive) {
    auto floor = render_->materials().Get("Floor", MaterialShader::Unlit);
    floor->SetColor({1, 0, 0, 1});
    auto glass = render_->materials().Get("Glass", MaterialShader::Unlit);
    render_->settings().shadows.enabled = false;  // the camera's own draws are counted here
    glass->SetColor({0, 0, 1, 0.5f});
    // See-through first in creation order: it still blends over the wall drawn behind it.
    Box({0, 0, -2}, {2, 2, 0.2f}, glass);
    Box({0, 0, 2}, {20, 20, 1}, floor);
    for (int i = 0; i < 40; ++i) {
        const char* names[] = {"M0", "M1", "M2", "M3", "M4"};
        auto m = render_->materials().Get(names[i % 5]);
        Box({float(i % 8) - 4, -3, 0}, Vec3(0.3f), m).mesh =
            i % 2 ? PrimitiveType::Sphere : PrimitiveType::Box;
    }
    ExpectColor(PixelAfterFrame({100, 100}), {0.5f, 0, 0.5f});
    const RenderStats& stats = render_->device().stats();
    EXPECT_EQ(stats.meshes, 42);
    EXPECT_EQ(stats.drawCalls, 3);  // boxes, spheres, then the see-through box
}

TEST_F(GlRenderTest, SpritesShareADrawPerRunOfOneTexture) {
    GameObject& canvas = engine().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    const auto image = [&](Sprite sprite) {
        GameObject& o = engine().CreateObject("Image", &canvas.transform());
        o.AddComponent<RectTransform>().SetSizeDelta({100, 100});
        o.AddComponent<Image>().sprite = sprite;
    };
    // Shapes share the plain texture; the icon breaks the run.
    for (Sprite s : {Sprite::Plain, Sprite::Rounded, Sprite::Circle, Sprite::Coin, Sprite::Ring,
                     Sprite::Plain}) {
        image(s);
    }
    Frames(1);
    EXPECT_EQ(render_->device().stats().sprites, 6);
    // Sprites must keep their order because later ones may cover earlier ones, so only neighbours
    // can share a call: Plain, Rounded and Circle, then Coin, then Ring and Plain.
    EXPECT_EQ(render_->device().stats().drawCalls, 3);
}

TEST_F(GlRenderTest, FogBlendsFarObjectsTowardsTheFogColour) {
    auto white = render_->materials().Get("White", MaterialShader::Unlit);
    render_->settings().fog = true;
    render_->settings().fogColor = {0, 0, 0.5f, 1};
    render_->settings().fogStart = 10;
    render_->settings().fogEnd = 30;
    // Distances from the camera to the faces it sees: before the fog, halfway, past its end.
    Box({-3, 0, -1.5f}, Vec3(1), white);  // under 9 m
    Box({0, 0, 10.5f}, Vec3(1), white);   // 20 m
    Box({3, 0, 30.5f}, Vec3(1), white);   // 40 m
    ExpectColor(PixelAfterFrame(Projected({-3, 0, -2})), {1, 1, 1});
    // Halfway in linear light (gamma 2): (0.5, 0.5, 0.625) shown as (0.71, 0.71, 0.79).
    EXPECT_LT(glm::length(Pixel(Projected({0, 0, 10})) - Vec3(0.71f, 0.71f, 0.79f)), 0.03f);
    ExpectColor(Pixel(Projected({3, 0, 30})), {0, 0, 0.5f});
}

TEST_F(GlRenderTest, PostProcessShiftsTheImageByItsOffsets) {
    // A white wall over the right half of the view.
    Box({5, 0, 0}, {10, 20, 1}, render_->materials().Get("Wall", MaterialShader::Unlit));
    auto jitter = render_->materials().Get("Jitter", MaterialShader::ScreenJitter);
    auto& pass = camera_->gameObject().AddComponent<PostProcessPass>();
    pass.material = jitter;
    const struct {
        bool enabled;
        float offsetX;
        float x;  // pixel column looked at
        Vec3 seen;
    } cases[] = {
        {false, 0.25f, 70, {0, 0, 0}},  // no pass: left of the wall's edge is dark
        {true, 0.00f, 70, {0, 0, 0}},   // pass without offset changes nothing
        {true, 0.25f, 70, {1, 1, 1}},   // image moved left by a quarter of the width
        {true, 0.25f, 40, {0, 0, 0}},  {true, -0.25f, 130, {0, 0, 0}},  // moved right
    };
    for (const bool tinted : {false, true}) {
        // A plain shift moves the camera's lens (no pass is drawn); a tint needs the pass.
        const Color tint = tinted ? Color{1, 0.5f, 0.5f, 1} : Color{};
        jitter->SetColor(tint);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.x) + (tinted ? " tinted" : ""));
            pass.SetEnabled(c.enabled);
            jitter->SetFloat("_offsetX", c.offsetX);
            const Vec3 seen = c.enabled ? c.seen * Vec3(tint.r, tint.g, tint.b) : c.seen;
            ExpectColor(PixelAfterFrame({c.x, 100}), seen);
            EXPECT_EQ(render_->device().stats().postPasses, c.enabled && tinted ? 1 : 0);
        }
    }
}

TEST_F(GlRenderTest, AScaledSceneIsStretchedOverTheWindowUnderAFullSizeInterface) {
    // A white wall over the right half of the view, and an interface image over the left third.
    Box({5, 0, 0}, {10, 20, 1}, render_->materials().Get("Wall", MaterialShader::Unlit));
    GameObject& canvas = engine().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& panel = engine().CreateObject("Panel", &canvas.transform());
    auto& rect = panel.AddComponent<RectTransform>();
    rect.Stretch();
    rect.SetAnchorMax({1 / 3.0f, 1});
    panel.AddComponent<Image>().color = {1, 0, 0, 1};
    auto& gl = static_cast<GlRenderDevice&>(render_->device());
    for (const float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        gl.SetRenderScale(scale);
        ExpectColor(PixelAfterFrame({150, 100}), {1, 1, 1});  // the wall, stretched back in place
        ExpectColor(Pixel({85, 100}), {0, 0, 0});
        ExpectColor(Pixel({kWidth / 3.0f - 1, 100}), {1, 0, 0});  // the image's edge stays sharp
        ExpectColor(Pixel({kWidth / 3.0f + 1, 100}), {0, 0, 0});
        EXPECT_EQ(last_.width, kWidth);
    }
    gl.SetRenderScale(0.1f);
    EXPECT_EQ(gl.renderScale(), 0.5f);
}

TEST_F(GlRenderTest, ImageFillCutsTheQuad) {
    GameObject& canvas = engine().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& o = engine().CreateObject("Fill", &canvas.transform());
    // Stretched over the whole canvas, so the fill's middle is pixel (100, 100) and the cases can
    // be read as halves and quarters of the window.
    o.AddComponent<RectTransform>().Stretch();
    auto& image = o.AddComponent<Image>();
    image.color = {0, 1, 0, 1};
    // Pixels have y up. Half a horizontal fill covers columns below 100. A quarter of a radial
    // fill covers the upper right, so (150, 150) is in and (50, 150) is out; half of it adds the
    // lower right, which takes in (150, 50).
    const struct {
        FillMethod method;
        float amount;
        Vec2 filled, empty;  // a pixel inside the fill and one outside
    } cases[] = {
        {FillMethod::Horizontal, 0.5f, {60, 100}, {140, 100}},
        {FillMethod::Radial, 0.25f, {150, 150}, {50, 150}},  // clockwise from the top
        {FillMethod::Radial, 0.5f, {150, 50}, {50, 50}},
    };
    for (const auto& c : cases) {
        image.fillMethod = c.method;
        image.fillAmount = c.amount;
        ExpectColor(PixelAfterFrame(c.filled), {0, 1, 0});
        ExpectColor(Pixel(c.empty), {0, 0, 0});
    }
}

TEST_F(GlRenderTest, BoxShadowDarkensThePlaneUnderTheSun) {
    // One lit box above a lit plane, seen from above and aside; the sun comes in slanted, so the
    // box's shadow falls on the plane beside the box where the camera sees it.
    render_->settings().ambient = 0.3f;
    render_->settings().lightDirection = glm::normalize(Vec3(0.5f, -1, 0));
    camera_->transform().SetPosition({0, 8, -6});
    camera_->transform().SetEulerAngles({50, 0, 0});
    auto grey = render_->materials().Get("Grey");
    grey->SetColor({0.7f, 0.7f, 0.7f, 1});
    MeshRenderer& plane = Box({0, 0, 0}, Vec3(20), grey);
    plane.mesh = PrimitiveType::Plane;
    Box({0, 1.5f, 0}, Vec3(1), grey);
    const Vec3 inShadow{1.2f, 0, 0};    // the sun's ray from here passes through the box
    const Vec3 beside{-2.0f, 0, 0.5f};  // nothing between here and the sun
    const struct {
        const char* name;
        bool shadows;
        bool darker;
    } cases[] = {{"with sun shadows", true, true}, {"without", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        render_->settings().shadows.enabled = c.shadows;
        const float shadowed = PixelAfterFrame(Projected(inShadow)).r;
        const float lit = Pixel(Projected(beside)).r;
        // The box casts; the plane, a ground cover, only receives.
        EXPECT_EQ(render_->device().stats().shadowCasters, c.shadows ? 1 : 0);
        if (c.darker) {
            EXPECT_LT(shadowed, lit - 0.15f) << shadowed << " against " << lit;
        } else {
            EXPECT_NEAR(shadowed, lit, 0.02f);
        }
    }
    // The box's sunlit top does not shadow itself (no acne).
    render_->settings().shadows.enabled = true;
    const float top = PixelAfterFrame(Projected({0, 2, 0})).r;
    render_->settings().shadows.enabled = false;
    EXPECT_NEAR(PixelAfterFrame(Projected({0, 2, 0})).r, top, 0.02f);
    // A box standing on the plane: its shadow starts right at its foot (no gap under it).
    render_->settings().shadows.enabled = true;
    Box({-4, 0.5f, 0}, Vec3(1), grey);
    const float foot = PixelAfterFrame(Projected({-3.4f, 0, 0})).r;
    EXPECT_LT(foot, Pixel(Projected(beside)).r - 0.15f);
}

}  // namespace
}  // namespace rg
