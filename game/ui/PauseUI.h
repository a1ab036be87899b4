#pragma once
// The pause window: resume, loudness down and up (overall, then the music, the effects and the
// interface under it), sound on or off, full screen on or off, quit.
// It only shows the settings; PauseControl wires its buttons.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/GameSettings.h"
#include "game/ui/UIBase.h"

namespace rg::game::UI {

class PauseUI : public UIBase {
    RG_COMPONENT(PauseUI)
  public:
    Ref<Button> resumeButton;
    Ref<Button> volumeDownButton;
    Ref<Button> volumeUpButton;
    Ref<Text> volumeText;
    Ref<Button> musicDownButton;
    Ref<Button> musicUpButton;
    Ref<Text> musicText;
    Ref<Button> effectsDownButton;
    Ref<Button> effectsUpButton;
    Ref<Text> effectsText;
    Ref<Button> interfaceDownButton;
    Ref<Button> interfaceUpButton;
    Ref<Text> interfaceText;
    Ref<Button> soundButton;
    Ref<Text> soundText;
    Ref<Button> fullscreenButton;
    Ref<Text> fullscreenText;
    Ref<Button> quitButton;

    /// Show `settings` on the buttons' labels.
    void Show(const Settings& settings);
};

}  // namespace rg::game::UI
