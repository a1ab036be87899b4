/*
 * Tests how RectTransform turns anchors, pivot, offsets and size into rectangles, both in canvas
 * units and in screen pixels. The fixture supplies a 540 x 960 screen and a canvas whose scale
 * factor joins the two: pixels are units times that factor. Elements are built under the canvas or
 * under each other, then the window, parent or offsets change and the resulting rectangle is
 * compared.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace rg {
namespace {

using test::UiTest;

void ExpectCorners(const RectTransform& rt, Vec2 min, Vec2 max) {
    // Corner 0 is the lower left and corner 2 the upper right, with y growing upwards. Two
    // opposite corners fix an unrotated rectangle.
    const auto c = rt.screenCorners();
    EXPECT_NEAR(c[0].x, min.x, 0.01f);
    EXPECT_NEAR(c[0].y, min.y, 0.01f);
    EXPECT_NEAR(c[2].x, max.x, 0.01f);
    EXPECT_NEAR(c[2].y, max.y, 0.01f);
}

TEST_F(UiTest, LayoutFollowsTheWindowAtTwoSizes) {
    // Centred, 200 x 100 units, 100 right and 50 up of the centre.
    RectTransform& box = Element("Box", {100, 50}, {200, 100});
    // A strip along the top edge, 200 units tall, stretched across.
    RectTransform& strip = Element("Strip", {0, 0}, {0, 200});
    strip.SetAnchors({0, 1}, {1, 1});
    strip.SetPivot({0.5f, 1});
    // Inside the strip, inset by 20 units on every side.
    RectTransform& inset = Element("Inset", {0, 0}, {0, 0}, &strip);
    inset.Stretch();
    inset.SetOffsetMin({20, 20});
    // Negative, because the offset is measured from the parent's upper right corner and has to
    // point inwards.
    inset.SetOffsetMax({-20, -20});

    struct Case {
        int width, height;
        float scale;  // screen pixels per canvas unit
    };
    // In both windows the scale is the height over 1920: 960 / 1920 = 0.5 and 1080 / 1920 =
    // 0.5625.
    for (const Case c : {Case{540, 960, 0.5f}, Case{1080, 1080, 0.5625f}}) {
        SCOPED_TRACE(c.width);
        screen_->SetSize(c.width, c.height);
        Frames(1);
        const Vec2 centre(c.width / 2.0f, c.height / 2.0f);
        const float s = c.scale;
        EXPECT_FLOAT_EQ(canvas_->scaleFactor(), s);
        // At scale 0.5 the centre is (270, 480), so the box covers (270, 480) to (370, 530).
        ExpectCorners(box, centre + Vec2(0, 0) * s, centre + Vec2(200, 100) * s);
        ExpectCorners(strip, {0, c.height - 200 * s}, {float(c.width), float(c.height)});
        // The strip's lower edge is 200 units below the top, and the inset of 20 raises it to 180.
        ExpectCorners(inset, {20 * s, c.height - 180 * s}, {c.width - 20 * s, c.height - 20 * s});
    }
    EXPECT_EQ(canvas_->size(), Vec2(1920, 1920));  // the wide window gains room across
}

TEST_F(UiTest, AStretchedElementTakesTheSizeOfItsNewParent) {
    RectTransform& small = Element("Small", {0, 0}, {100, 40});
    RectTransform& large = Element("Large", {0, 0}, {600, 300});
    RectTransform& fill = Element("Fill", {0, 0}, {0, 0}, &small);
    fill.Stretch();
    EXPECT_EQ(fill.rect().size, Vec2(100, 40));
    fill.transform().SetParent(&large.transform(), /*worldPositionStays=*/false);
    // No frame has run since the parent changed, so rect() has to give the new size at once.
    EXPECT_EQ(fill.rect().size, Vec2(600, 300));
    fill.transform().SetParent(&canvas_->transform(), /*worldPositionStays=*/false);
    EXPECT_EQ(fill.rect().size, canvas_->size()) << "straight under the canvas";
    // An element that becomes a canvas itself takes the canvas's own size.
    auto& inner = large.gameObject().AddComponent<Canvas>();
    EXPECT_EQ(large.rect().size, inner.size());
}

TEST_F(UiTest, OffsetsAndSizeStayConsistent) {
    RectTransform& rt = Element("Box", {30, -40}, {200, 100});
    rt.SetPivot({0, 1});
    const Vec2 min = rt.offsetMin(), max = rt.offsetMax();
    EXPECT_EQ(max - min, Vec2(200, 100));
    rt.SetOffsetMax(max + Vec2(50, 0));  // grows to the right only
    EXPECT_EQ(rt.offsetMin(), min);
    EXPECT_EQ(rt.sizeDelta(), Vec2(250, 100));
}

TEST_F(UiTest, WorldPositionIsInScreenPixels) {
    RectTransform& target = Element("Target", {-300, 800}, {80, 80});
    Frames(1);
    const Vec3 p = target.transform().position();
    // The scale is 0.5, so x is 270 - 300 x 0.5 = 120 and y is 480 + 800 x 0.5 = 880.
    EXPECT_NEAR(p.x, 270 - 150, 1e-3f);
    EXPECT_NEAR(p.y, 480 + 400, 1e-3f);
}

TEST_F(UiTest, SafeAreaIsTheWholeScreenOnADesktop) {
    const PixelRect area = screen_->safeArea();
    EXPECT_EQ(area.width, 540);
    EXPECT_EQ(area.height, 960);
    screen_->SetSafeArea({0, 0, 540, 900});
    EXPECT_EQ(screen_->safeArea().height, 900);
}

}  // namespace
}  // namespace rg
