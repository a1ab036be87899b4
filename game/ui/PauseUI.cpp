/*
 * Turns a Settings value into the labels and button states of the pause window. No copy is kept,
 * so Show has to run again after a change.
 */
#include "game/ui/PauseUI.h"

#include <cmath>
#include <string>

namespace rg::game::UI {

RG_REGISTER_COMPONENT(PauseUI, "PauseUI") {
    t.Field("resumeButton", &PauseUI::resumeButton);
    t.Field("volumeDownButton", &PauseUI::volumeDownButton);
    t.Field("volumeUpButton", &PauseUI::volumeUpButton);
    t.Field("volumeText", &PauseUI::volumeText);
    t.Field("soundButton", &PauseUI::soundButton);
    t.Field("soundText", &PauseUI::soundText);
    t.Field("fullscreenButton", &PauseUI::fullscreenButton);
    t.Field("fullscreenText", &PauseUI::fullscreenText);
    t.Field("quitButton", &PauseUI::quitButton);
}

void PauseUI::Show(const Settings& settings) {
    if (Text* t = volumeText.get()) {
        // Rounds to the nearest percent, so a product such as 69.99 reads 70 instead of being cut
        // to 69.
        t->SetText("VOLUME " + std::to_string(std::lround(settings.volume * 100)) + "%");
    }
    if (Text* t = soundText.get()) {
        t->SetText(settings.muted ? "SOUND: OFF" : "SOUND: ON");
    }
    if (Text* t = fullscreenText.get()) {
        t->SetText(settings.fullscreen ? "FULL SCREEN: ON" : "FULL SCREEN: OFF");
    }
    if (Button* down = volumeDownButton.get()) {
        // The small margin absorbs float error at the end of the range: 0 disables the button,
        // while a single step of 0.1 leaves it usable. The other end works alike.
        down->SetInteractable(settings.volume > 0.001f);
    }
    if (Button* up = volumeUpButton.get()) {
        up->SetInteractable(settings.volume < 0.999f);
    }
}

}  // namespace rg::game::UI
