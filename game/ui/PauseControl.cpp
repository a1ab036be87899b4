/*
 * Turns key presses and focus loss into the paused state of the engine, and carries every settings
 * change from a button to the place where it takes effect. The first pause builds the window and
 * its two pages; later pauses reuse them. A button's change runs through ChangeSettings, which
 * stores it, applies it and then redraws the window and pages from the store. Configure and the
 * display hook belong before the first frame, because OnFirstFrame applies the stored settings
 * through them.
 */
#include "game/ui/PauseControl.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Localization.h"
#include "game/core/Comfort.h"
#include "game/scene/AudioManager.h"
#include "game/ui/GameControls.h"
#include "game/ui/UIController.h"

namespace rg::game::UI {

// No fields are registered: what this component needs arrives through Configure and
// SetDisplayHook.
RG_REGISTER_COMPONENT(PauseControl, "PauseControl") {}

namespace {

// StepLevel rounds to whole tenths, so a much smaller step would not move a level at all: 0.5 +
// 0.04 rounds back to 0.5.
constexpr float kVolumeStep = 0.1f;

// Without an AudioManager the click is silent and the button still works.
void Click() {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayEffect(AduioName::NormalBtn);
    }
}

}  // namespace

void PauseControl::Configure(std::unique_ptr<GameSettings> settings, bool pauseOnFocusLoss,
                             std::function<bool(bool)> setFullscreen) {
    // A null store is replaced here, so settings_ keeps pointing at something; the other methods
    // use it without a check.
    settings_ = settings ? std::move(settings) : std::make_unique<GameSettings>();
    pauseOnFocusLoss_ = pauseOnFocusLoss;
    setFullscreen_ = std::move(setFullscreen);
}

void PauseControl::OnFirstFrame() {
    // The full-screen switch is forced, since there is no earlier choice to compare the stored one
    // with.
    Apply(settings_->values(), true);
}

// Runs during a pause too, or no key could end it. The checks go from the innermost layer outwards
// and each returns once it has used the key, so one Escape closes a page and the next one resumes
// the game.
void PauseControl::OnFrame() {
    const Input* input = engine().GetSystem<Input>();
    if (!input) {
        return;
    }
    // Both page handles are empty until the first pause has built the window, hence the null
    // tests.
    ControlsPage* page = controls_.get();
    if (page && page->capturing()) {
        return;  // the key or pad button pressed is the new binding
    }
    if (page && page->open() && input->GetKeyDown(Key::Escape)) {
        page->Close();  // back to the pause window
        return;
    }
    if (SettingsPage* display = settingsPage_.get();
        display && display->open() && input->GetKeyDown(Key::Escape)) {
        display->Close();
        return;
    }
    // The pause binding (Escape and the pad's start by default) opens and closes the window;
    // Escape always closes it.
    const bool toggle =
        GameControls::Pressed(*input, settings().input.binding(ControlAction::Pause));
    // Escape is tested apart from the binding because the player can move the binding. With pause
    // on another key, Escape does nothing during play but still resumes from a pause.
    if (toggle || (paused() && input->GetKeyDown(Key::Escape))) {
        paused() ? Resume() : Pause();
    } else if (pauseOnFocusLoss_ && input->focusLost() && !paused()) {
        // Losing the focus can start a pause but not end one; nothing here resumes when the focus
        // returns.
        Pause();
    }
}

bool PauseControl::paused() const {
    return engine().paused();
}

void PauseControl::Pause() {
    if (paused()) {
        return;
    }
    // The clock is stopped before the window is made, so a window that fails to build still leaves
    // the game paused.
    engine().SetPaused(true);
    if (PauseUI* ui = EnsureWindow()) {
        // Over every window, even one made after the pause window was.
        Transform& t = ui->transform();
        if (Transform* parent = t.parent()) {
            // The last sibling is drawn on top: with 5 children the window moves to index 4.
            t.SetSiblingIndex(parent->childCount() - 1);
        }
        // The labels are filled before the window opens, as settings may have changed since it was
        // last shown.
        ui->Show(settings_->values());
        ui->Open();
    }
    log::Info("paused");
}

void PauseControl::Resume() {
    if (!paused()) {
        return;
    }
    // The pages are closed along with the window, so the next pause starts at the window itself
    // and not on a page left open.
    if (ControlsPage* page = controls_.get()) {
        page->Close();
    }
    if (SettingsPage* display = settingsPage_.get()) {
        display->Close();
    }
    if (PauseUI* ui = window_.get()) {
        ui->Close();
    }
    engine().SetPaused(false);
    log::Info("resumed");
}

// Returns the window, building it if there is none yet. A missing root, missing resources or a
// template without PauseUI leaves window_ empty, so the next pause tries again.
PauseUI* PauseControl::EnsureWindow() {
    if (PauseUI* ui = window_.get()) {
        return ui;
    }
    GameObject* root = engine().Find("UIRoot");
    auto* resources = engine().GetSystem<Resources>();
    if (!root || !resources) {
        return nullptr;  // the clock still stops; there is just nothing to show
    }
    try {
        GameObject& made = Instantiate(*resources->LoadTemplate(kWindowPath), &root->transform());
        auto* ui = made.GetComponent<PauseUI>();
        if (!ui) {
            // Destroyed at once, or each failed try would leave another useless object under the
            // root.
            engine().DestroyImmediate(made);
            log::Error("the pause window \"{}\" carries no PauseUI", kWindowPath);
            return nullptr;
        }
        window_ = Ref<PauseUI>(ui);
        // A button the template leaves unset is skipped, so its action is simply not offered.
        auto on = [&](const Ref<Button>& button, auto action) {
            if (Button* b = button.get()) {
                b->onClick.Add(this, action);
            }
        };
        on(ui->resumeButton, &PauseControl::OnResumeClicked);
        on(ui->volumeDownButton, &PauseControl::OnVolumeDownClicked);
        on(ui->volumeUpButton, &PauseControl::OnVolumeUpClicked);
        on(ui->musicDownButton, &PauseControl::OnMusicDownClicked);
        on(ui->musicUpButton, &PauseControl::OnMusicUpClicked);
        on(ui->effectsDownButton, &PauseControl::OnEffectsDownClicked);
        on(ui->effectsUpButton, &PauseControl::OnEffectsUpClicked);
        on(ui->interfaceDownButton, &PauseControl::OnInterfaceDownClicked);
        on(ui->interfaceUpButton, &PauseControl::OnInterfaceUpClicked);
        on(ui->soundButton, &PauseControl::OnSoundClicked);
        on(ui->fullscreenButton, &PauseControl::OnFullscreenClicked);
        on(ui->quitButton, &PauseControl::OnQuitClicked);
        // The pages need the panel to return to. Without a child of this name both handles stay
        // empty, and the null checks elsewhere pass over them.
        if (Transform* panel = made.transform().Find("Panel")) {
            controls_ = Ref<ControlsPage>(&ControlsPage::Build(made, panel->gameObject(), *this));
            settingsPage_ =
                Ref<SettingsPage>(&SettingsPage::Build(made, panel->gameObject(), *this));
        }
        return ui;
    } catch (const std::exception& e) {
        // The exception ends here so that Pause can finish normally with the clock stopped.
        log::Error("the pause window cannot be shown: {}", e.what());
        return nullptr;
    }
}

void PauseControl::OnResumeClicked() {
    Click();
    Resume();
}

// The member pointer lets one method serve all four levels. Rounding to tenths keeps repeated
// float steps from drifting and pulls odd values onto the grid: 0.72 + 0.1 = 0.82 becomes 0.8. At
// 1.0 a further step gives 1.1, which is clamped back to 1.0.
void PauseControl::StepLevel(float Settings::*level, int steps) {
    Settings s = settings_->values();
    const float moved = std::round((s.*level + float(steps) * kVolumeStep) * 10.0f) / 10.0f;
    s.*level = std::clamp(moved, 0.0f, 1.0f);
    ChangeSettings(s);
    // Played after the change, so the click is heard at the new level.
    Click();
}

// This handler and the seven below differ only in the field and the sign of the step.
void PauseControl::OnVolumeDownClicked() {
    StepLevel(&Settings::volume, -1);
}

void PauseControl::OnVolumeUpClicked() {
    StepLevel(&Settings::volume, 1);
}

void PauseControl::OnMusicDownClicked() {
    StepLevel(&Settings::music, -1);
}

void PauseControl::OnMusicUpClicked() {
    StepLevel(&Settings::music, 1);
}

void PauseControl::OnEffectsDownClicked() {
    StepLevel(&Settings::effects, -1);
}

void PauseControl::OnEffectsUpClicked() {
    StepLevel(&Settings::effects, 1);
}

void PauseControl::OnInterfaceDownClicked() {
    StepLevel(&Settings::interface, -1);
}

void PauseControl::OnInterfaceUpClicked() {
    StepLevel(&Settings::interface, 1);
}

void PauseControl::OnSoundClicked() {
    Settings s = settings_->values();
    s.muted = !s.muted;
    ChangeSettings(s);
    // The click follows the change, so when sound is switched back on the mute is already lifted.
    Click();
}

void PauseControl::OnFullscreenClicked() {
    Click();
    Settings s = settings_->values();
    s.fullscreen = !s.fullscreen;
    // The flip makes ChangeSettings call the window switch, and a refusal puts the stored value
    // back before the label is redrawn.
    ChangeSettings(s);
}

void PauseControl::OnQuitClicked() {
    Click();
    engine().RequestQuit();
}

void PauseControl::ChangeSettings(const Settings& settings) {
    // Compared before Set overwrites the old value. A volume step therefore leaves the window mode
    // alone.
    const bool fullscreenChanged = settings.fullscreen != settings_->values().fullscreen;
    settings_->Set(settings);
    Apply(settings_->values(), fullscreenChanged);
    // The views read the store again, not the argument, because a refused full-screen switch may
    // have altered it during Apply.
    if (PauseUI* ui = window_.get()) {
        ui->Show(settings_->values());
    }
    if (ControlsPage* page = controls_.get()) {
        page->Show(settings_->values().input);
    }
    if (SettingsPage* display = settingsPage_.get()) {
        display->Show(settings_->values().display);
    }
}

// Stores the place without applying it, since the window is already there. An unchanged place
// causes no write.
void PauseControl::NoteWindowPlace(const WindowPlacement& place) {
    if (settings_->values().display.window != place) {
        Settings s = settings_->values();
        s.display.window = place;
        settings_->Set(s);
    }
}

void PauseControl::ApplyDisplay(const DisplaySettings& display) {
    if (auto* comfort = engine().GetSystem<Comfort>()) {
        comfort->reduceFlashing = display.reduceFlashing;
    }
    auto* texts = engine().GetSystem<Localization>();
    auto* resources = engine().GetSystem<Resources>();
    // Volume steps pass through here as well, so the texts are loaded again only when the language
    // differs.
    if (texts && resources && display.language != texts->requested()) {
        texts->Use(*resources, display.language);
        // The windows' texts made by code are made again in the new language.
        if (UIBase* current = UIController::Instance().currentWin.get()) {
            current->Refresh();
        }
    }
    if (GameObject* root = engine().Find(UIController::kRootName)) {
        if (auto* canvas = root->GetComponent<Canvas>()) {
            canvas->interfaceScale = display.interfaceScale;
        }
    }
    if (applyDisplay_) {
        // Called on every Apply, so the hook must cope with values that have not changed.
        applyDisplay_(display);
    }
}

// Stores and redraws but does not call the switch, which is why Apply can use it for a refusal
// without starting a loop.
void PauseControl::NoteFullscreen(bool fullscreen) {
    if (fullscreen != settings_->values().fullscreen) {
        Settings s = settings_->values();
        s.fullscreen = fullscreen;
        settings_->Set(s);
        if (PauseUI* ui = window_.get()) {
            ui->Show(s);
        }
    }
}

// Sound and display are set every time, the window mode only on request. If full screen is asked
// for and the switch answers false, false is what gets stored.
void PauseControl::Apply(const Settings& settings, bool fullscreenToo) {
    ApplyDisplay(settings.display);
    if (Audio* audio = engine().GetSystem<Audio>()) {
        audio->SetMasterVolume(settings.volume);
        audio->SetBusVolume(AudioBus::Music, settings.music);
        audio->SetBusVolume(AudioBus::Effects, settings.effects);
        audio->SetBusVolume(AudioBus::Interface, settings.interface);
        audio->SetMuted(settings.muted);
    }
    if (fullscreenToo && setFullscreen_) {
        // A window that cannot go full screen stays windowed, and so do the settings: a saved
        // choice never starts the game in a broken window.
        const bool taken = setFullscreen_(settings.fullscreen);
        if (taken != settings.fullscreen) {
            NoteFullscreen(taken);
        }
    }
}

}  // namespace rg::game::UI
