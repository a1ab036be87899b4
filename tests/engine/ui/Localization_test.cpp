/*
 * Checks how texts are looked up by key in per-language JSON tables, from the lookup itself to the
 * words on a UI text. The fixture writes an English and a Spanish table, and a test rewrites or
 * adds tables when it needs other contents. Lookups go to the chosen table, then to English, then
 * return the key itself. The content check is run over the same files and must report tables whose
 * keys or placeholders stray from the English ones.
 */
#include <gtest/gtest.h>

#include "../content/ContentFixture.h"
#include "engine/content/ContentChecker.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace rg {
namespace {

class LocalizationTest : public test::ContentTest {
  protected:
    void SetUp() override {
        ContentTest::SetUp();
        Write("Strings/en.json", R"({"kind": "strings", "language": "English", "texts": {
            "start": "START", "level": "Level {0}", "only.en": "English only"}})");
        // Spanish leaves out "only.en" on purpose: the lookup test uses the gap for the fall back
        // to English, and the check test expects it as the one problem.
        Write("Strings/es.json", R"({"kind": "strings", "language": "Español", "texts": {
            "start": "EMPEZAR", "level": "Nivel {0}"}})");
    }
    // Checks the files as they are on disk at the call, so call it again after each Write.
    std::vector<std::string> Problems() {
        std::vector<std::string> out;
        for (const ContentError& e : CheckContent(root_ / "content", CheckScope::Part).problems) {
            out.push_back(e.what());
        }
        return out;
    }
};

TEST_F(LocalizationTest, TheChosenTableSpeaksAndEnglishStandsBehindIt) {
    Localization texts(resources(), "es");
    EXPECT_EQ(texts.language(), "es");
    EXPECT_EQ(texts.languageName(), "Español");
    EXPECT_EQ(texts.Get("start"), "EMPEZAR");
    EXPECT_EQ(texts.Format("level", {"7"}), "Nivel 7");
    EXPECT_EQ(texts.Get("only.en"), "English only");  // a missing key reads as English
    EXPECT_EQ(texts.Get("nowhere"), "nowhere");       // and one English lacks as the key
    EXPECT_EQ(Localization::Languages(resources()), (std::vector<std::string>{"en", "es"}));

    // A language without a table, a code that is no file name and a broken table all fall
    // back to English.
    Write("Strings/xx.json", R"({"kind": "strings", "texts": {}})");
    // Pasted into a path, "../Strings/es" would reach the real Spanish table, so getting START
    // shows that the code was refused. "xx" has a table, but one without its "language" field.
    for (const char* code : {"de", "../Strings/es", "", "xx"}) {
        SCOPED_TRACE(code);
        texts.Use(resources(), code);
        EXPECT_EQ(texts.language(), "en");
        // The code asked for is kept as given, even while English is in use.
        EXPECT_EQ(texts.requested(), code);
        EXPECT_EQ(texts.Get("start"), "START");
    }
}

TEST_F(LocalizationTest, FillingPlaceholders) {
    // The number picks the argument, not the position in the text: {1} gives "b" and {0} gives
    // "a".
    EXPECT_EQ(FillPlaceholders("{1} of {0}", {"a", "b"}), "b of a");
    EXPECT_EQ(FillPlaceholders("{0}{0}%", {"5"}), "55%");
    EXPECT_EQ(FillPlaceholders("{2} {x} {", {"a"}), "{2} {x} {");  // no argument: left as written
}

TEST_F(LocalizationTest, AKeyedTextFollowsTheLanguageAndATextSetByCodeDoesNot) {
    // The texts below are never handed this object; they reach it through the engine, so it is
    // added before the first SetKey.
    Localization& texts = engine().AddSystem(std::make_unique<Localization>(resources(), "en"));
    UiSystem& ui = engine().AddSystem(std::make_unique<UiSystem>());
    GameObject& canvas = engine().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    auto text = [&](const char* name) -> Text& {
        GameObject& o = engine().CreateObject(name, &canvas.transform());
        o.AddComponent<RectTransform>().SetSizeDelta({400, 100});
        Text& t = o.AddComponent<Text>();
        t.SetKey("start");
        return t;
    };
    Text& keyed = text("Keyed");
    Text& plain = text("Plain");
    // Setting the words directly also drops the key given by the helper, which cuts this text off
    // from language changes.
    plain.SetText("12");
    EXPECT_EQ(keyed.text(), "START");
    EXPECT_EQ(keyed.key(), "start");
    EXPECT_EQ(plain.key(), "");

    texts.Use(resources(), "es");
    // The words are checked after a draw list is built, so the test promises the new language by
    // the time the UI is drawn, not right after Use.
    ui.BuildDrawList();
    EXPECT_EQ(keyed.text(), "EMPEZAR");
    EXPECT_EQ(plain.text(), "12");
}

TEST_F(LocalizationTest, TheCheckHoldsEveryTableToTheEnglishKeysAndPlaceholders) {
    const std::vector<std::string> problems = Problems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Strings/es"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("no text for \"only.en\""), std::string::npos) << problems[0];

    // The Spanish table now has every key but two other faults: "level" lost its {0}, and "extra"
    // does not exist in English.
    Write("Strings/es.json", R"({"kind": "strings", "language": "Español", "texts": {
        "start": "EMPEZAR", "level": "Nivel", "only.en": "Sólo inglés", "extra": "de más"}})");
    const std::vector<std::string> again = Problems();
    ASSERT_EQ(again.size(), 2u);
    EXPECT_NE(again[0].find("texts.level': the placeholders differ"), std::string::npos)
        << again[0];
    EXPECT_NE(again[1].find("\"extra\" is not a key"), std::string::npos) << again[1];

    Write("Strings/es.json", R"({"kind": "strings", "language": "Español", "texts": {
        "start": "EMPEZAR", "level": "Nivel {0}", "only.en": "Sólo inglés"}})");
    EXPECT_TRUE(Problems().empty());
    Write("Strings/es.json", R"({"kind": "strings", "language": "Español", "texts": {
        "start": 3}})");
    const std::vector<std::string> broken = Problems();
    // Only the first problem is examined, as this table also lacks other keys and may be reported
    // for more.
    ASSERT_FALSE(broken.empty());
    // Line and column count inside the raw string: "start" is on its second line after eight
    // spaces, hence 2:9. Indenting that literal differently changes the expected text.
    EXPECT_NE(broken[0].find("es.json:2:9: field 'texts.start'"), std::string::npos) << broken[0];
}

}  // namespace
}  // namespace rg
