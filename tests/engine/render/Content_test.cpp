// The render and interface components read from object templates, and material files.
#include <gtest/gtest.h>

#include "engine/content/ContentFixture.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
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

// The null device lets the render system run without a window. Tests write their content files
// first and then load them by name, through the same resources the engine uses.
class RenderContentTest : public test::ContentTest {
  protected:
    void SetUp() override {
        ContentTest::SetUp();
        engine().AddSystem(std::make_unique<Screen>(540, 960));
        render_ = &engine().AddSystem(
            std::make_unique<RenderSystem>(std::make_unique<NullRenderDevice>()));
        engine().AddSystem(std::make_unique<UiSystem>());
    }
    RenderSystem* render_ = nullptr;
};

TEST_F(RenderContentTest, TemplatesSetUpMeshesCamerasAndWidgets) {
    // The template below names Floor as its material, so this file has to be in place before the
    // template is instantiated.
    Write("Materials/Floor.json",
          R"({"kind": "material", "shader": "Lit", "color": [189, 177, 255, 255],
              "floats": {"_offsetX": 0.5}})");
    // The button's targetGraphic is a path from the root to a child of the button's own object, so
    // it can be resolved only once that child exists.
    Write("Prefabs/Look.json", R"({
      "name": "Look",
      "components": [
        {"type": "MeshRenderer", "fields": {"mesh": "Cone", "material": "Floor"}},
        {"type": "Camera", "fields": {"fieldOfView": 45, "depth": 2, "clearFlags": "DepthOnly",
         "backgroundColor": [96, 228, 251, 255]}}
      ],
      "children": [
        {"name": "Canvas", "components": [{"type": "Canvas"}],
         "children": [
           {"name": "Start",
            "components": [
              {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1],
               "pivot": [0.5, 1], "sizeDelta": [0, 200]}},
              {"type": "Image", "fields": {"sprite": "Coin", "fillMethod": "Radial", "fillAmount": 0.25,
               "color": [255, 0, 0, 128]}},
              {"type": "Button", "fields": {"interactable": false, "targetGraphic": "Canvas/Start/Label"}}
            ],
            "children": [
              {"name": "Label", "components": [
                {"type": "RectTransform"},
                {"type": "Text", "fields": {"text": "Kill X <size=220>5</size>", "fontSize": 60,
                 "alignment": "UpperLeft"}}]}
            ]}
         ]}
      ]})");
    GameObject& root = Instantiate(*resources().LoadTemplate("Prefabs/Look"));
    const auto* mesh = root.GetComponent<MeshRenderer>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->mesh, PrimitiveType::Cone);
    ASSERT_NE(mesh->material, nullptr);
    EXPECT_EQ(mesh->material, render_->materials().Find("Floor"));  // shared, by name
    // Colour channels are 0 to 255 in files and 0 to 1 in the engine: green 177 becomes about
    // 0.694.
    EXPECT_NEAR(mesh->material->color().g, 177 / 255.0f, 1e-6f);
    EXPECT_EQ(mesh->material->GetFloat("_offsetX"), 0.5f);

    const auto* camera = root.GetComponent<Camera>();
    EXPECT_EQ(camera->fieldOfView, 45);
    EXPECT_EQ(camera->clearFlags, ClearFlags::DepthOnly);

    // The path is relative to the transform it is called on, so the root's own name, Look, is not
    // part of it.
    Transform* start = root.transform().Find("Canvas/Start");
    ASSERT_NE(start, nullptr);
    const auto* image = start->gameObject().GetComponent<Image>();
    EXPECT_EQ(image->sprite, Sprite::Coin);
    EXPECT_EQ(image->fillMethod, FillMethod::Radial);
    EXPECT_NEAR(image->color.a, 128 / 255.0f, 1e-6f);
    const auto* button = start->gameObject().GetComponent<Button>();
    EXPECT_FALSE(button->interactable());
    const auto* label = start->Find("Label")->gameObject().GetComponent<Text>();
    EXPECT_EQ(label->text(), "Kill X <size=220>5</size>");
    EXPECT_EQ(label->alignment, TextAlignment::UpperLeft);
    // The button dims the graphic it names, not its own image.
    EXPECT_LT(label->drawColor().a, 1.0f);
    EXPECT_NEAR(image->drawColor().a, 128 / 255.0f, 1e-6f);
    // The interface is laid out during a frame, so the corners are read after one.
    Frames(1);
    // The anchors span the top edge and the pivot is at the top, so the strip grows downwards. Its
    // height of 200 is in canvas units; on this screen a unit is half a pixel, which gives 100
    // pixels, from 960 down to 860. Corner 0 is at the bottom and corner 2 at the top.
    const auto corners = start->gameObject().GetComponent<RectTransform>()->screenCorners();
    EXPECT_NEAR(corners[2].y, 960, 1e-3f);  // the strip hangs from the top edge
    EXPECT_NEAR(corners[0].y, 860, 1e-3f);
}

TEST_F(RenderContentTest, BrokenMaterialFileNamesFileAndKey) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    // One fault per file: an unknown shader, a channel above 255, text where a number belongs, and
    // a key that is not known because the right spelling is "color". The message must name the key
    // as well as the file.
    const Case cases[] = {
        {R"({"kind": "material", "shader": "Glass"})", "shader"},
        {R"({"kind": "material", "color": [300, 0, 0, 255]})", "color"},
        {R"({"kind": "material", "floats": {"_offsetX": "far"}})", "_offsetX"},
        {R"({"kind": "material", "colour": [1, 2, 3, 4]})", "colour"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Write("Materials/Bad.json", c.text);
        // The cases reuse one path, so the text cached for the previous case has to go before the
        // new file can be read.
        resources().ClearCache();
        try {
            // GetMaterial hands back a material it already holds under a name, so the table is
            // emptied too; an entry called Bad would otherwise hide the file.
            render_->materials() = {};
            render_->GetMaterial("Bad");
            // Reached only when loading succeeded. It records the failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("Materials/Bad.json"), std::string::npos)
                << e.what();
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

TEST_F(RenderContentTest, MaterialWithoutAFileIsLitWhite) {
    // A missing file is not an error, unlike a broken one: the name gets a plain material.
    auto m = render_->GetMaterial("Nowhere");
    EXPECT_EQ(m->shader(), MaterialShader::Lit);
    EXPECT_EQ(m->color(), Color{});
    // The pointers are compared, so the second request must return the same object and not an
    // equal copy. A later change of colour then reaches everyone who asked for that name.
    EXPECT_EQ(render_->GetMaterial("Nowhere"), m);
}

}  // namespace
}  // namespace rg
