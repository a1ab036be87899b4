#pragma once
// The pause window's settings page: the language, vsync, the frame-rate limit, reduced flashing
// and the interface's size. Every change is applied and written at once through PauseControl.
// Built in code over the pause window's panel, which it hides while open.
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/DisplaySettings.h"

namespace rg::game::UI {

class PauseControl;

class SettingsPage : public Component {
    RG_COMPONENT(SettingsPage)
  public:
    /// The frame-rate limits the page steps through; 0 is the run's own rate.
    static constexpr int kFrameRateCaps[] = {0, 30, 60, 120, 144, 240};
    /// The interface's size changes by this much a click.
    static constexpr float kScaleStep = 0.05f;

    /// Build the page under the pause window `window`, over its `panel`, and the button that
    /// opens it on the panel; changes go through `control`. Returns the page.
    static SettingsPage& Build(GameObject& window, GameObject& panel, PauseControl& control);

    void Open();
    void Close();
    bool open() const;
    /// Show the settings on the page's labels.
    void Show(const DisplaySettings& settings);
    /// Return the button a script names ("PauseUI.settings", "SettingsUI.language", ...), or null.
    Button* Find(const std::string& name) const;
    /// Return the names Find knows.
    static std::vector<std::string> ButtonNames();

    /// Return the cap after (`by` 1) or before (-1) `cap` in kFrameRateCaps, held at the ends.
    static int StepCap(int cap, int by);
    /// Return the language after `code` in `codes` (sorted), wrapping round.
    static std::string NextLanguage(const std::string& code, const std::vector<std::string>& codes);

  private:
    void Change(void (*edit)(DisplaySettings&, SettingsPage&));

    PauseControl* control_ = nullptr;
    ObjectRef panel_;
    Ref<Button> openButton_, backButton_, languageButton_, vsyncButton_, flashingButton_;
    Ref<Button> capDown_, capUp_, scaleDown_, scaleUp_;
    Ref<Text> languageText_, vsyncText_, flashingText_, capText_, scaleText_;
};

}  // namespace rg::game::UI
