// Pausing on the real pause window: Escape and a lost focus, the settings buttons, quitting.
#include <gtest/gtest.h>

#include "engine/platform/Audio.h"
#include "game/core/Comfort.h"
#include "game/ui/PauseControl.h"
#include "game/ui/WindowFixture.h"

namespace rg::game::test {
namespace {

class PauseControlTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        AudioSettings silent;
        silent.silent = true;
        audio_ = &engine().AddSystem(std::make_unique<Audio>(silent));
    }
    // The callback stands in for the real window: it records each request and returns the state
    // the window ended up in. A request for full screen with fullscreenWorks_ false therefore
    // returns false.
    UI::PauseControl& Make(bool pauseOnFocusLoss) {
        auto& control = engine().CreateObject("PauseControl").AddComponent<UI::PauseControl>();
        control.Configure(nullptr, pauseOnFocusLoss, [this](bool on) {
            fullscreenCalls_.push_back(on);
            return on && fullscreenWorks_;
        });
        Frames(1);
        return control;
    }
    // A queued event is only handled in the next frame, hence the Frames call. Inside the class
    // the plain name Key means this method, so the type has to be written rg::Key.
    void Key(rg::Key key) {
        input_->Queue({InputEvent::Kind::KeyDown, 0, {}, key});
        Frames(1);
    }
    void LoseFocus() {
        input_->Queue({InputEvent::Kind::FocusLost});
        Frames(1);
    }
    Audio* audio_ = nullptr;
    std::vector<bool> fullscreenCalls_;
    bool fullscreenWorks_ = true;
};

TEST_F(PauseControlTest, EscapePausesAndResumesAndTheWindowFollows) {
    UI::PauseControl& control = Make(false);
    Key(rg::Key::Escape);
    ASSERT_TRUE(engine().paused());
    UI::PauseUI* window = control.window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->gameObject().activeInHierarchy());
    // Over everything under the root, drawn last.
    EXPECT_EQ(window->transform()
                  .parent()
                  ->GetChild(window->transform().parent()->childCount() - 1)
                  .gameObject()
                  .name(),
              window->gameObject().name());
    // Even the unscaled clock stands still during a pause, while input is still handled: the
    // Escape below must get through to resume.
    const double time = engine().time().unscaledTime;
    Frames(30);
    EXPECT_EQ(engine().time().unscaledTime, time);
    Key(rg::Key::Escape);
    EXPECT_FALSE(engine().paused());
    EXPECT_FALSE(window->gameObject().activeInHierarchy());
    // Pauses once more to try the second way out, the resume button. The window pointer from the
    // first pause is used again.
    Key(rg::Key::Escape);
    Tap(window->resumeButton->gameObject());
    EXPECT_FALSE(engine().paused());
}

TEST_F(PauseControlTest, ALostFocusPausesOnlyAPlayersOwnWindow) {
    struct Case {
        bool pauseOnFocusLoss;
    };
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.pauseOnFocusLoss);
        UI::PauseControl& control = Make(c.pauseOnFocusLoss);
        LoseFocus();
        EXPECT_EQ(engine().paused(), c.pauseOnFocusLoss);
        // Losing the focus must set the pause and not toggle it, or the second loss would resume
        // the game.
        LoseFocus();  // a second loss keeps it paused
        EXPECT_EQ(engine().paused(), c.pauseOnFocusLoss);
        // The pause belongs to the engine and would outlive the control, so it is lifted before
        // the control goes. The control is then destroyed, with a frame to carry it out, so that
        // two of them never answer the same event.
        control.Resume();
        engine().Destroy(control.gameObject());
        Frames(1);
    }
}

TEST_F(PauseControlTest, TheSettingsButtonsChangeTheSoundAndTheWindowAtOnce) {
    UI::PauseControl& control = Make(false);
    Key(rg::Key::Escape);
    UI::PauseUI& window = *control.window();
    Tap(window.soundButton->gameObject());
    EXPECT_TRUE(control.settings().muted);
    EXPECT_TRUE(audio_->muted());
    EXPECT_EQ(window.soundText->text(), "SOUND: OFF");
    // The sound is still muted here: volume and mute are separate, and the steps must reach the
    // setting, the audio system and the label all the same.
    for (int i = 0; i < 3; ++i) {
        Tap(window.volumeDownButton->gameObject());
    }
    EXPECT_FLOAT_EQ(control.settings().volume, 0.7f);
    EXPECT_FLOAT_EQ(audio_->masterVolume(), 0.7f);
    EXPECT_EQ(window.volumeText->text(), "VOLUME 70%");
    Tap(window.fullscreenButton->gameObject());
    EXPECT_TRUE(control.settings().fullscreen);
    EXPECT_EQ(fullscreenCalls_.back(), true);
    EXPECT_EQ(window.fullscreenText->text(), "FULL SCREEN: ON");
    EXPECT_TRUE(engine().paused());  // changing settings does not resume
    EXPECT_FALSE(engine().quitRequested());
    Tap(window.quitButton->gameObject());
    EXPECT_TRUE(engine().quitRequested());
}

// The control must keep what the callback returns, not what it asked for. Here it asks for true
// and gets false, so both the setting and the label stay off.
TEST_F(PauseControlTest, AFullScreenTheWindowCannotTakeIsNotKept) {
    fullscreenWorks_ = false;  // a desktop where the window stays as it is
    UI::PauseControl& control = Make(false);
    Key(rg::Key::Escape);
    UI::PauseUI& window = *control.window();
    Tap(window.fullscreenButton->gameObject());
    EXPECT_EQ(fullscreenCalls_.back(), true) << "it was tried";
    EXPECT_FALSE(control.settings().fullscreen) << "and not kept for the next start";
    EXPECT_EQ(window.fullscreenText->text(), "FULL SCREEN: OFF");
}

TEST_F(PauseControlTest, TheSettingsPageChangesTheDisplaySettingsAtOnce) {
    Comfort& comfort = engine().AddSystem(std::make_unique<Comfort>());
    UI::PauseControl& control = Make(false);
    std::vector<DisplaySettings> applied;
    // The hook collects every set of display settings handed out, so the test can compare the last
    // one applied with the one stored.
    control.SetDisplayHook([&](const DisplaySettings& d) { applied.push_back(d); });
    Key(rg::Key::Escape);
    UI::SettingsPage& page = *control.settingsPage();
    // Finds the button by name at every tap. ASSERT_NE inside a lambda leaves only the lambda, so
    // a missing button is reported but the test goes on.
    auto tap = [&](const char* name) {
        Button* b = page.Find(name);
        ASSERT_NE(b, nullptr) << name;
        Tap(b->gameObject());
    };
    tap("PauseUI.settings");
    ASSERT_TRUE(page.open());
    // The settings page takes the place of the pause panel, while the pause window itself stays
    // the owner of both texts checked below.
    EXPECT_FALSE(control.window()->transform().Find("Panel")->gameObject().activeSelf());

    tap("SettingsUI.flashing");
    EXPECT_TRUE(control.settings().display.reduceFlashing);
    EXPECT_TRUE(comfort.reduceFlashing);
    tap("SettingsUI.vsync");
    EXPECT_FALSE(control.settings().display.vsync);
    // Calling back() on an empty vector is undefined, so the test stops here if the hook was never
    // called.
    ASSERT_FALSE(applied.empty());
    EXPECT_FALSE(applied.back().vsync);
    for (int i = 0; i < 3; ++i) {
        tap("SettingsUI.cap.up");
    }
    EXPECT_EQ(control.settings().display.frameRateCap, 120);
    EXPECT_EQ(applied.back().frameRateCap, 120);
    tap("SettingsUI.scale.down");
    EXPECT_FLOAT_EQ(control.settings().display.interfaceScale, 0.95f);
    EXPECT_FLOAT_EQ(canvas_->interfaceScale, 0.95f);

    // The language changes every text at once, the pause window's among them.
    const std::string title = TextAt(*control.window(), "Panel/Title");
    // With "en" and "es" to choose from, the first tap goes to "es" and the second wraps round to
    // "en". The title must change and then match the saved text exactly.
    tap("SettingsUI.language");
    EXPECT_EQ(control.settings().display.language, "es");
    EXPECT_EQ(texts_->language(), "es");
    EXPECT_NE(TextAt(*control.window(), "Panel/Title"), title);
    tap("SettingsUI.language");
    EXPECT_EQ(texts_->language(), "en");
    EXPECT_EQ(TextAt(*control.window(), "Panel/Title"), title);

    // With the page open, Escape closes only the page; it takes another one to resume the game.
    Key(rg::Key::Escape);  // back to the pause window, still paused
    EXPECT_FALSE(page.open());
    EXPECT_TRUE(engine().paused());
}

TEST_F(PauseControlTest, TheFrameRateLimitAndTheLanguageStepThroughTheirChoices) {
    // The ends do not wrap: 0 stays 0 on a step down and 240 stays 240 on a step up. A value that
    // is not among the steps, such as 75, goes up to 30, just as 0 does.
    EXPECT_EQ(UI::SettingsPage::StepCap(0, -1), 0);
    EXPECT_EQ(UI::SettingsPage::StepCap(0, 1), 30);
    EXPECT_EQ(UI::SettingsPage::StepCap(240, 1), 240);
    EXPECT_EQ(UI::SettingsPage::StepCap(75, 1), 30);  // written by hand between the steps
    const std::vector<std::string> codes{"de", "en", "es"};
    EXPECT_EQ(UI::SettingsPage::NextLanguage("en", codes), "es");
    // "es" is last in the list, so the next one is the first, "de". With an empty list the current
    // language is kept.
    EXPECT_EQ(UI::SettingsPage::NextLanguage("es", codes), "de");
    EXPECT_EQ(UI::SettingsPage::NextLanguage("en", {}), "en");
}

}  // namespace
}  // namespace rg::game::test
