// The window manager: windows made once from their templates, one shown at a time, clear errors
// for windows asked for before they exist; and the safe-area inset.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/content/ComponentRegistry.h"
#include "game/ui/UISafeArea.h"
#include "game/ui/WindowFixture.h"

namespace rg::game::test {

/// A window that notes what the manager does to it.
class ProbeWindow : public UI::UIBase {
    // The same string must be registered below and used as "type" in the templates, since a
    // template names its component by it.
    RG_COMPONENT(ProbeWindow)
  public:
    // Static, so all probe windows write to one list and the order of events across windows can be
    // compared. It outlives a test, which is why SetUp clears it.
    inline static std::vector<std::string> journal;
    void Refresh() override { journal.push_back(gameObject().name() + " refresh"); }

  protected:
    void OnEnable() override { journal.push_back(gameObject().name() + " shown"); }
    void OnDisable() override { journal.push_back(gameObject().name() + " hidden"); }
};

RG_REGISTER_COMPONENT(ProbeWindow, "ProbeWindow") {}

namespace {

using UI::WinName;

// Gives the manager a private template folder in which four windows each carry a ProbeWindow. The
// tests open windows by WinName and then read the shared journal, the manager's own lookups and
// the number of children under the canvas.
class WindowManagerTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder is named after the running test, so tests do not share templates. Removing it
        // first drops files that an earlier run left behind, such as the broken ones written
        // further down.
        root_ = std::filesystem::path(::testing::TempDir()) / "ui_windows" / info->name();
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "UI");
        for (const char* name : {"MainUI", "PlayUI", "WinUI", "LoseUI"}) {
            Write(std::string("UI/") + name, std::string(R"({"kind": "template", "name": ")") +
                                                 name +
                                                 R"(", "components": [{"type": "ProbeWindow"}]})");
        }
        resources_->SetRoot(root_);
        ProbeWindow::journal.clear();
    }
    // The path is relative to the root and has no extension. The unnamed stream closes at the end
    // of the statement, so the JSON is on disk before the next line can load it. An existing file
    // is overwritten.
    void Write(const std::string& path, const std::string& json) {
        std::ofstream(root_ / (path + ".json")) << json;
    }
    // Hidden windows count too, because hiding leaves a window under the canvas.
    size_t WindowsUnderRoot() const { return canvas_->transform().childCount(); }

    std::filesystem::path root_;
};

TEST_F(WindowManagerTest, OpeningAWindowAgainReusesTheOneMadeFromItsTemplate) {
    UI::UIBase& first = windows().Open(WinName::WinUI);
    windows().Open(WinName::MainUI);
    UI::UIBase& second = windows().Open(WinName::WinUI);

    EXPECT_EQ(&first, &second);
    // Three opens but two windows: WinUI and MainUI. The third call must find the existing WinUI.
    EXPECT_EQ(WindowsUnderRoot(), 2u);
    EXPECT_EQ(&windows().GetUI(WinName::WinUI), &first);
    EXPECT_EQ(first.gameObject().name(), "WinUI");
}

TEST_F(WindowManagerTest, OpeningHidesTheCurrentWindowThenShowsAndRefreshesTheNewOne) {
    windows().Open(WinName::PlayUI);
    // Drops the entries of the first open, so that the comparison sees what the repeated open
    // does.
    ProbeWindow::journal.clear();

    windows().Open(WinName::PlayUI);  // the current one: hidden, shown and refreshed again
    EXPECT_EQ(ProbeWindow::journal,
              (std::vector<std::string>{"PlayUI hidden", "PlayUI shown", "PlayUI refresh"}));

    ProbeWindow::journal.clear();
    windows().Open(WinName::LoseUI);  // made first (active as its template is), then shown
    // "LoseUI shown" comes before "PlayUI hidden" because making the window already enables it.
    // Showing it afterwards changes nothing, hence no second "LoseUI shown".
    EXPECT_EQ(ProbeWindow::journal,
              (std::vector<std::string>{"LoseUI shown", "PlayUI hidden", "LoseUI refresh"}));
    EXPECT_FALSE(windows().GetUI(WinName::PlayUI).gameObject().activeSelf());
    EXPECT_EQ(windows().currentWin.get(), &windows().GetUI(WinName::LoseUI));
}

TEST_F(WindowManagerTest, CloseHidesAWindowAndLeavesTheCurrentOneAsItIs) {
    UI::UIBase& play = windows().Open(WinName::PlayUI);
    windows().Close(WinName::PlayUI);
    EXPECT_FALSE(play.gameObject().activeSelf());
    // Closing does not reset currentWin: it still points at the hidden window.
    EXPECT_EQ(windows().currentWin.get(), &play);
}

TEST_F(WindowManagerTest, AskingForAWindowNeverOpenedFailsNamingIt) {
    windows().Open(WinName::MainUI);
    // The unary plus turns both captureless lambdas into the same function pointer type. Without
    // it the two closures have different types and the braced list has no common element type.
    for (auto call : {+[](UI::UIController& c) { c.GetUI(WinName::PlayUI); },
                      +[](UI::UIController& c) { c.Close(WinName::PlayUI); }}) {
        try {
            call(windows());
            ADD_FAILURE() << "no error";
        } catch (const std::logic_error& e) {
            // Only a logic_error is caught, so an exception of another type escapes and fails the
            // test as well.
            EXPECT_NE(std::string(e.what()).find("PlayUI"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(windows().TryGetUI(WinName::PlayUI), nullptr);
}

TEST_F(WindowManagerTest, ABrokenTemplateFailsTheOpenNamingItAndIsNotKept) {
    struct Case {
        const char* json;  // null: no file at all
        const char* expected;
    };
    // In order: no file, a template without a window component, and a component type that is not
    // registered. The first two errors must name the template's path, the last one the unknown
    // type.
    const Case cases[] = {
        {nullptr, "UI/WinUI"},
        {R"({"kind": "template", "name": "WinUI"})", "UI/WinUI"},
        {R"({"kind": "template", "name": "WinUI", "components": [{"type": "NoSuchWindow"}]})",
         "NoSuchWindow"},
    };
    for (const Case& c : cases) {
        // SetUp wrote a valid WinUI template, which has to go or the missing-file case would open
        // it. Removing a file that is already absent is not an error.
        std::filesystem::remove(root_ / "UI/WinUI.json");
        if (c.json) {
            Write("UI/WinUI", c.json);
        }
        // A template loaded earlier must not answer for the file just changed.
        resources_->ClearCache();
        try {
            windows().Open(WinName::WinUI);
            ADD_FAILURE() << "opened " << (c.json ? c.json : "a missing file");
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
        EXPECT_EQ(windows().TryGetUI(WinName::WinUI), nullptr);
        // The failed open may leave neither an entry in the manager nor a half-made object under
        // the canvas.
        EXPECT_EQ(WindowsUnderRoot(), 0u);
    }
}

TEST_F(WindowManagerTest, WindowsGoUnderANewRootOnceTheCachedOneIsGone) {
    windows().Open(WinName::MainUI);
    engine().DestroyImmediate(canvas_->gameObject());
    // MainUI stood under the destroyed canvas, so its entry is dropped too. From here on canvas_
    // must not be used.
    windows().uiDic.clear();
    GameObject& fresh = engine().CreateObject(UI::UIController::kRootName);

    UI::UIBase& play = windows().Open(WinName::PlayUI);
    EXPECT_EQ(play.transform().parent(), &fresh.transform());
}

TEST_F(WindowManagerTest, WithoutARootOpeningFailsSayingSo) {
    engine().DestroyImmediate(canvas_->gameObject());
    try {
        windows().Open(WinName::MainUI);
        ADD_FAILURE() << "opened without a root";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("UIRoot"), std::string::npos) << e.what();
    }
}

TEST_F(WindowManagerTest, TheSafeAreaMovesOnlyTheTopEdgeDownByHalfTheCutOut) {
    struct Case {
        float safeHeight;  // pixels
        float topOffset;   // canvas units expected
    };
    // 540 x 960 pixels show the 1080 x 1920 canvas at half size.
    for (const Case c : {Case{960, 0}, Case{900, -60}}) {
        // With a height of 900, 60 pixels are cut off at the top. At half size that is 120 canvas
        // units, and half of those gives the expected -60.
        screen_->SetSafeArea({0, 0, float(kWidth), c.safeHeight});
        GameObject& o = engine().CreateObject("Safe", &canvas_->transform());
        auto& rect = o.AddComponent<RectTransform>();
        rect.Stretch();
        o.AddComponent<UI::UISafeArea>();
        Frames(1);
        EXPECT_EQ(rect.offsetMax(), Vec2(0, c.topOffset)) << c.safeHeight;
        EXPECT_EQ(rect.offsetMin(), Vec2(0, 0)) << c.safeHeight;
        engine().DestroyImmediate(o);
    }
}

}  // namespace
}  // namespace rg::game::test
