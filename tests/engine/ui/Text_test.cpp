/*
 * Tests text from markup to measured size. ParseRichText is checked alone, as it needs no engine;
 * the Text component and the one-frame labels run on the UI fixture. A parsed text is a list of
 * lines, each a list of runs holding letters and a font size.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace rg {
namespace {

TEST(RichTextTest, SizeSpansSplitTheText) {
    struct Case {
        const char* text;
        bool rich;
        std::vector<TextLine> lines;
    };
    // The base size is 40. A closing tag returns to the enclosing size, so the nested case goes
    // 10, 20, 10, 40. A closing tag with nothing open is dropped, while unreadable or unknown tags
    // stay as letters.
    const Case cases[] = {
        {"Kill X <size=220>5</size>", true, {{{"Kill X ", 40}, {"5", 220}}}},
        {"X <size=290>12</size>!", true, {{{"X ", 40}, {"12", 290}, {"!", 40}}}},
        {"<size=10>a<size=20>b</size>c</size>d",
         true,
         {{{"a", 10}, {"b", 20}, {"c", 10}, {"d", 40}}}},
        {"open <size=60>to the end", true, {{{"open ", 40}, {"to the end", 60}}}},
        {"stray </size>close", true, {{{"stray close", 40}}}},
        {"<size=x>bad</size>", true, {{{"<size=x>bad", 40}}}},
        {"<b>kept</b>", true, {{{"<b>kept</b>", 40}}}},
        {"Lv <size=90>2</size>", false, {{{"Lv <size=90>2</size>", 40}}}},
        {"two\n<size=50>lines</size>", true, {{{"two", 40}}, {{"lines", 50}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseRichText(c.text, 40, c.rich), c.lines);
    }
    EXPECT_EQ(StripRichText("Kill X <size=220>5</size>"), "Kill X 5");
}

using TextTest = test::UiTest;

TEST_F(TextTest, SizeSpansChangeTheMeasuredBlock) {
    // The checks below measure real glyphs, so without a font the test stops here.
    ASSERT_TRUE(ui_->fonts().available()) << "fonts-dejavu-core is not installed";
    RectTransform& rt = Element("Text", {0, 0}, {800, 300});
    auto& text = rt.gameObject().AddComponent<Text>();
    text.fontSize = 40;
    text.SetText("Kill X 5");
    const Vec2 plain = text.preferredSize();
    text.SetText("Kill X <size=220>5</size>");
    const Vec2 big = text.preferredSize();
    EXPECT_GT(plain.x, 100);
    EXPECT_GT(big.x, plain.x + 50);  // the 5 alone is wider at 220
    // 220 / 40 is 5.5, which leaves room above the factor of 4.
    EXPECT_GT(big.y, plain.y * 4);   // and the line as tall as its tallest run
    text.richText = false;
    EXPECT_GT(text.preferredSize().x, big.x);  // the tags are shown as letters
}

TEST_F(TextTest, ImmediateLabelsLastOneFrame) {
    ui_->Label({10, 900, 200, 40}, "60 FPS");
    EXPECT_EQ(ui_->labelCount(), 1u);
    // The list is built by hand before the frame runs, because that frame clears the label.
    EXPECT_EQ(ui_->BuildDrawList().size(), 1u);
    Frames(1);
    EXPECT_EQ(ui_->spritesDrawn(), 0u);  // headless: nothing is drawn
    EXPECT_EQ(ui_->labelCount(), 0u);
    EXPECT_TRUE(ui_->BuildDrawList().empty());
}

}  // namespace
}  // namespace rg
