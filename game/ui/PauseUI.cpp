#include "game/ui/PauseUI.h"

#include <cmath>
#include <string>

namespace rg::game::UI {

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

// One loudness row: "LABEL 80%" between its down and up buttons, each usable while it can move.
void ShowLevel(const char* label, float value, const Ref<Text>& text, const Ref<Button>& down,
               const Ref<Button>& up) {
    if (Text* t = text.get()) {
        t->SetText(std::string(label) + " " + std::to_string(std::lround(value * 100)) + "%");
    }
    if (Button* b = down.get()) {
        b->SetInteractable(value > 0.001f);
    }
    if (Button* b = up.get()) {
        b->SetInteractable(value < 0.999f);
    }
}

}  // namespace

void PauseUI::Show(const Settings& settings) {
    ShowLevel("VOLUME", settings.volume, volumeText, volumeDownButton, volumeUpButton);
    ShowLevel("MUSIC", settings.music, musicText, musicDownButton, musicUpButton);
    ShowLevel("EFFECTS", settings.effects, effectsText, effectsDownButton, effectsUpButton);
    ShowLevel("INTERFACE", settings.interface, interfaceText, interfaceDownButton,
              interfaceUpButton);
    if (Text* t = soundText.get()) {
        t->SetText(settings.muted ? "SOUND: OFF" : "SOUND: ON");
    }
    if (Text* t = fullscreenText.get()) {
        t->SetText(settings.fullscreen ? "FULL SCREEN: ON" : "FULL SCREEN: OFF");
    }
}

}  // namespace rg::game::UI
