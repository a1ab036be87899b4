#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace rg {
namespace {

using Kind = InputEvent::Kind;

class PointerTest : public test::UiTest {
  protected:
    Image& ImageAt(const char* name, Vec2 position, Vec2 size, RectTransform* parent = nullptr) {
        return Element(name, position, size, parent).gameObject().AddComponent<Image>();
    }
};

TEST_F(PointerTest, HitTestingFollowsScaledAndRotatedParents) {
    // Parent turned a quarter left and doubled; the child sits 100 units along the parent's x,
    // so on screen it stands 200 units above the centre, 40 wide and 200 tall.
    RectTransform& parent = Element("Parent", {0, 0}, {10, 10});
    parent.transform().SetLocalEulerAngles({0, 0, 90});
    parent.transform().SetLocalScale({2, 2, 1});
    Image& child = ImageAt("Child", {100, 0}, {100, 20}, &parent);
    Frames(1);
    const Vec2 centre(270, 480);
    struct Case {
        Vec2 canvasOffset;  // canvas units from the centre
        bool hit;
    };
    const Case cases[] = {
        {{0, 200}, true},    // the child's centre
        {{15, 290}, true},   // near its far end, inside its width
        {{25, 200}, false},  // just beside it (half width is 20)
        {{200, 0}, false},   // where it would be without the rotation
        {{0, 320}, false},   // past its end (it reaches 300)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.canvasOffset.x << "," << c.canvasOffset.y);
        EXPECT_EQ(ui_->Raycast(centre + c.canvasOffset * 0.5f) == &child, c.hit);
    }
}

TEST_F(PointerTest, TheLastDrawnGraphicTakesThePointer) {
    Image& below = ImageAt("Below", {0, 0}, {400, 400});
    Image& above = ImageAt("Above", {0, 0}, {100, 100});
    Frames(1);
    EXPECT_EQ(ui_->Raycast({270, 480}), &above);
    EXPECT_EQ(ui_->Raycast({270 + 80, 480}), &below);
    above.raycastTarget = false;
    EXPECT_EQ(ui_->Raycast({270, 480}), &below);
    above.raycastTarget = true;
    above.gameObject().AddComponent<AlphaGroup>().blocksRaycasts = false;
    EXPECT_EQ(ui_->Raycast({270, 480}), &below);

    // Drawn after its parent, a child lies over it; an inactive object or a disabled graphic
    // lets the pointer through to what is drawn before it.
    RectTransform& parent = Element("Parent", {0, 0}, {200, 200});
    Image& parentImage = parent.gameObject().AddComponent<Image>();
    Image& child = ImageAt("Child", {0, 0}, {50, 50}, &parent);
    Frames(1);
    EXPECT_EQ(ui_->Raycast({270, 480}), &child);
    EXPECT_EQ(ui_->Raycast({270 + 40, 480}), &parentImage);
    child.gameObject().SetActive(false);
    EXPECT_EQ(ui_->Raycast({270, 480}), &parentImage);
    parentImage.SetEnabled(false);
    EXPECT_EQ(ui_->Raycast({270, 480}), &below);
}

TEST_F(PointerTest, ButtonClicksOnlyWhenInteractableAndReleasedOverIt) {
    struct Case {
        const char* name;
        bool interactable;
        bool groupInteractable;
        Vec2 release;  // pixels
        int clicks;
    };
    const Case cases[] = {
        {"released over it", true, true, {270, 480}, 1},
        {"dragged off before release", true, true, {270, 800}, 0},
        {"not interactable", false, true, {270, 480}, 0},
        {"under a non-interactable group", true, false, {270, 480}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& rt = Element("Button", {0, 0}, {300, 120});
        auto& image = rt.gameObject().AddComponent<Image>();
        auto& group = rt.gameObject().AddComponent<AlphaGroup>();
        auto& button = rt.gameObject().AddComponent<Button>();
        int clicks = 0;
        button.onClick.Add(this, 0, [&] { ++clicks; });
        button.SetInteractable(c.interactable);
        group.interactable = c.groupInteractable;
        Pointer(Kind::PointerDown, {270, 480});
        Pointer(Kind::PointerMove, c.release);
        Pointer(Kind::PointerUp, c.release);
        EXPECT_EQ(clicks, c.clicks);
        // The dimmed look belongs to the button's own flag.
        EXPECT_EQ(image.drawColor().a < 1.0f, !c.interactable);
        engine().DestroyImmediate(rt.gameObject());
    }
}

TEST_F(PointerTest, AreaHearsDownExitAndUp) {
    Image& image = ImageAt("Area", {0, 0}, {200, 200});
    auto& area = image.gameObject().AddComponent<PointerArea>();
    std::vector<std::string> heard;
    area.onPointerDown.Add(this, 0, [&](const PointerEventData&) { heard.push_back("down"); });
    area.onPointerExit.Add(this, 1, [&](const PointerEventData&) { heard.push_back("exit"); });
    area.onPointerUp.Add(this, 2, [&](const PointerEventData& e) {
        heard.push_back("up@" + std::to_string(int(e.position.y)));
    });
    Pointer(Kind::PointerDown, {270, 480});
    Pointer(Kind::PointerMove, {275, 500});  // still inside
    Pointer(Kind::PointerMove, {270, 900});  // leaves
    Pointer(Kind::PointerUp, {270, 900});
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "exit", "up@900"}));

    heard.clear();
    Tap({270, 480});  // a tap lifts off inside: up, then exit
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "up@480", "exit"}));

    heard.clear();
    Tap({20, 20});  // outside: nothing
    EXPECT_TRUE(heard.empty());
}

TEST_F(PointerTest, AlphaGroupsMultiplyDownTheTree) {
    RectTransform& outer = Element("Outer", {0, 0}, {400, 400});
    outer.gameObject().AddComponent<AlphaGroup>().alpha = 0.5f;
    RectTransform& inner = Element("Inner", {0, 0}, {300, 300}, &outer);
    auto& innerGroup = inner.gameObject().AddComponent<AlphaGroup>();
    innerGroup.alpha = 0.4f;
    Image& image = ImageAt("Image", {0, 0}, {100, 100}, &inner);
    image.color = {1, 0.5f, 0.25f, 0.5f};
    EXPECT_FLOAT_EQ(image.drawColor().a, 0.1f);
    EXPECT_FLOAT_EQ(image.drawColor().g, 0.5f);  // colour channels untouched
    innerGroup.SetEnabled(false);
    EXPECT_FLOAT_EQ(image.drawColor().a, 0.25f);
    // An invisible branch draws nothing but is still laid out.
    EXPECT_EQ(ui_->BuildDrawList().size(), 1u);
    outer.gameObject().GetComponent<AlphaGroup>()->alpha = 0;
    EXPECT_TRUE(ui_->BuildDrawList().empty());
}

}  // namespace
}  // namespace rg
