#pragma once
// Pausing: Escape (and, in a player's own window, losing the focus) stops the game clock and
// shows the pause window; Escape again or its resume button goes on exactly where the game
// stood. The window also changes the settings (loudness overall and per volume channel, sound on
// or off, full screen), which are applied at once and written to the settings file.
#include <functional>
#include <memory>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/data/GameSettings.h"
#include "game/ui/ControlsPage.h"
#include "game/ui/PauseUI.h"
#include "game/ui/SettingsPage.h"

namespace rg::game::UI {

class PauseControl : public Component {
    RG_COMPONENT(PauseControl)
  public:
    /// The pause window's template.
    static constexpr const char* kWindowPath = "UI/PauseUI";
    /// Return the most recently created control, or null.
    static PauseControl* Instance() { return instance_.get(); }

    /// Settle where the settings live (null: defaults kept in memory only), whether losing the
    /// window's focus pauses, and how full screen is switched (null: no window to switch); the
    /// switch returns whether the window is in full screen afterwards, which the settings keep.
    void Configure(std::unique_ptr<GameSettings> settings, bool pauseOnFocusLoss,
                   std::function<bool(bool)> setFullscreen);

    void Pause();
    void Resume();
    bool paused() const;
    const Settings& settings() const { return settings_->values(); }
    /// Change the settings: applied to the sound and the window at once, then written.
    void ChangeSettings(const Settings& settings);
    /// The window changed full screen by itself (F11): remember it.
    void NoteFullscreen(bool fullscreen);
    /// Settle how the window's own display settings (vsync, the frame-rate limit) are applied;
    /// without one they are only kept.
    void SetDisplayHook(std::function<void(const DisplaySettings&)> apply) {
        applyDisplay_ = std::move(apply);
    }
    /// The window was moved or resized: remember where it is (written when it changed).
    void NoteWindowPlace(const WindowPlacement& place);
    /// Return the settings page once it was made, or null.
    SettingsPage* settingsPage() const { return settingsPage_.get(); }
    /// Return the pause window once it was made, or null.
    PauseUI* window() const { return window_.get(); }

  protected:
    void OnCreate() override { instance_ = Ref<PauseControl>(this); }
    void OnFirstFrame() override;
    void OnFrame() override;
    bool RunsWhilePaused() const override { return true; }

  private:
    PauseUI* EnsureWindow();
    void OnResumeClicked();
    void OnVolumeDownClicked();
    void OnVolumeUpClicked();
    void OnMusicDownClicked();
    void OnMusicUpClicked();
    void OnEffectsDownClicked();
    void OnEffectsUpClicked();
    void OnInterfaceDownClicked();
    void OnInterfaceUpClicked();
    /// Move one loudness of the settings by `steps` tenths, within 0..1.
    void StepLevel(float Settings::*level, int steps);
    void OnSoundClicked();
    void OnFullscreenClicked();
    void OnQuitClicked();
    void Apply(const Settings& settings, bool fullscreenToo);

    inline static Ref<PauseControl> instance_;
    std::unique_ptr<GameSettings> settings_ = std::make_unique<GameSettings>();
    bool pauseOnFocusLoss_ = false;
    std::function<bool(bool)> setFullscreen_;
    Ref<PauseUI> window_;
    Ref<ControlsPage> controls_;
    // The display settings: the language, comfort and interface size applied here, the window's
    // own through the hook.
    void ApplyDisplay(const DisplaySettings& display);
    std::function<void(const DisplaySettings&)> applyDisplay_;
    Ref<SettingsPage> settingsPage_;
};

}  // namespace rg::game::UI
