/*
 * Connects the template's widgets to the pause window and turns a Settings value into label texts
 * and button states. Data runs one way: Show reads the settings, writes to the widgets and keeps
 * no copy, so it has to be called again after a change made elsewhere.
 */
#include "game/ui/PauseUI.h"
#include "engine/ui/Localization.h"

#include <cmath>
#include <string>

namespace rg::game::UI {

// These strings name the fields in a template's data; renaming one cuts it off from templates that
// use the old name.
RG_REGISTER_COMPONENT(PauseUI, "PauseUI") {
    t.Field("resumeButton", &PauseUI::resumeButton);
    t.Field("volumeDownButton", &PauseUI::volumeDownButton);
    t.Field("volumeUpButton", &PauseUI::volumeUpButton);
    t.Field("volumeText", &PauseUI::volumeText);
    t.Field("musicDownButton", &PauseUI::musicDownButton);
    t.Field("musicUpButton", &PauseUI::musicUpButton);
    t.Field("musicText", &PauseUI::musicText);
    t.Field("effectsDownButton", &PauseUI::effectsDownButton);
    t.Field("effectsUpButton", &PauseUI::effectsUpButton);
    t.Field("effectsText", &PauseUI::effectsText);
    t.Field("interfaceDownButton", &PauseUI::interfaceDownButton);
    t.Field("interfaceUpButton", &PauseUI::interfaceUpButton);
    t.Field("interfaceText", &PauseUI::interfaceText);
    t.Field("soundButton", &PauseUI::soundButton);
    t.Field("soundText", &PauseUI::soundText);
    t.Field("fullscreenButton", &PauseUI::fullscreenButton);
    t.Field("fullscreenText", &PauseUI::fullscreenText);
    t.Field("quitButton", &PauseUI::quitButton);
}

namespace {

// One loudness row: "VOLUME 80%" between its down and up buttons, each usable while it can move.
void ShowLevel(const char* key, float value, const Ref<Text>& text, const Ref<Button>& down,
               const Ref<Button>& up) {
    if (Text* t = text.get()) {
        // Rounded to the nearest whole percent, not cut: 0.726 shows 73.
        t->SetText(
            Localization::Of(t->engine()).Format(key, {std::to_string(std::lround(value * 100))}));
    }
    if (Button* b = down.get()) {
        // The small margins absorb float error at the ends. At 0 only the up button works, at 1
        // only the down button, and at 0.1 both do.
        b->SetInteractable(value > 0.001f);
    }
    if (Button* b = up.get()) {
        b->SetInteractable(value < 0.999f);
    }
}

}  // namespace

// Widgets the template leaves unset are skipped, so a window without a music row still shows the
// rest.
void PauseUI::Show(const Settings& settings) {
    ShowLevel("pause.volume", settings.volume, volumeText, volumeDownButton, volumeUpButton);
    ShowLevel("pause.music", settings.music, musicText, musicDownButton, musicUpButton);
    ShowLevel("pause.effects", settings.effects, effectsText, effectsDownButton, effectsUpButton);
    ShowLevel("pause.interface", settings.interface, interfaceText, interfaceDownButton,
              interfaceUpButton);
    if (Text* t = soundText.get()) {
        t->SetKey(settings.muted ? "pause.soundOff" : "pause.soundOn");
    }
    if (Text* t = fullscreenText.get()) {
        t->SetKey(settings.fullscreen ? "pause.fullscreenOn" : "pause.fullscreenOff");
    }
}

}  // namespace rg::game::UI
