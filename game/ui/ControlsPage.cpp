/*
 * Builds the pause window's controls page in code and turns clicks and presses into edits of the
 * input settings. Build creates the widgets and wires each click to Open, Close, Bind or
 * StartCapture. StartCapture marks one action as waiting, and OnFrame then looks for the answering
 * press and hands it to Bind. Bind sends the changed settings through the PauseControl and calls
 * Show, which rewrites the labels from the settings and from capture_. That shared capture_ also
 * decides what capturing() reports.
 */
#include "game/ui/ControlsPage.h"

#include <fmt/format.h>
#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputNames.h"
#include "engine/ui/Localization.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/PageWidgets.h"
#include "game/ui/PauseControl.h"

namespace rg::game::UI {

using namespace page;

RG_REGISTER_COMPONENT(ControlsPage, "ControlsPage") {}

namespace {

// One click's change. It matches the single decimal that the labels show and that the step handler
// rounds to, so a finer step would be rounded away there.
constexpr float kSensitivityStep = 0.1f;
constexpr float kRowFont = 40;
constexpr float kFirstRowY = 380;
constexpr float kRowStep = 88;
// A rounded button in the page's row font with a label filling it; sets `label` when given.
Button& MakeButton(Engine& engine, Transform& parent, const std::string& name, Vec2 at, Vec2 size,
                   Ref<Text>* label) {
    return RoundButton(engine, parent, name, at, size, kButtonColor, kRowFont, label);
}

// Short names for the pad's long ones, so they fit their buttons.
std::string PadLabel(const std::string& name) {
    const std::pair<const char*, const char*> kShort[] = {
        {"rightshoulder", "RB"}, {"leftshoulder", "LB"}, {"righttrigger", "RT"},
        {"lefttrigger", "LT"},   {"rightstick", "RS"},   {"leftstick", "LS"},
        {"dpup", "D-UP"},        {"dpdown", "D-DOWN"},   {"dpleft", "D-LEFT"},
        {"dpright", "D-RIGHT"}};
    for (const auto& [from, to] : kShort) {
        if (name == from) {
            return to;
        }
    }
    // A name outside the table is shown in capitals, so "start" becomes "START".
    std::string upper = name;
    // The lambda takes unsigned char because std::toupper is undefined for negative values other
    // than EOF.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

std::string OneDecimal(float v) {
    return fmt::format("{:.1f}", v);
}

}  // namespace

// Works in a fixed order: widgets first, then the click handlers that need their Refs, then the
// first Show. Show uses the text Refs without a null test, so each label it writes must exist by
// then.
ControlsPage& ControlsPage::Build(GameObject& window, GameObject& panel, PauseControl& control) {
    Engine& engine = window.engine();
    GameObject& root =
        Panel(engine, window.transform(), "ControlsPage", Vec2(0, 40), Vec2(860, 1760));
    ControlsPage& page = root.AddComponent<ControlsPage>();
    // Kept as a plain pointer and used without a null test, so the control has to outlive the
    // page's use of it.
    page.control_ = &control;
    page.panel_ = ObjectRef(&panel);
    Transform& t = root.transform();

    Label(engine, t, "Title", Vec2(0, 800), Vec2(800, 120), 90, kTitleColor,
          TextAlignment::MiddleCenter)
        .SetKey("controls.title");
    page.aimButton_ = Ref<Button>(
        &MakeButton(engine, t, "AimButton", Vec2(-205, 670), Vec2(400, 100), &page.aimText_));
    page.invertButton_ = Ref<Button>(
        &MakeButton(engine, t, "InvertButton", Vec2(205, 670), Vec2(400, 100), &page.invertText_));
    // Builds one sensitivity line at height y, with its text on the left and the minus and plus
    // buttons on the right, and fills the three Refs passed in. The name is only a prefix for the
    // object names, such as "MouseDown".
    const auto sensitivityRow = [&](const char* name, float y, Ref<Text>& text, Ref<Button>& down,
                                    Ref<Button>& up) {
        text = Ref<Text>(&Label(engine, t, std::string(name) + "Text", Vec2(-130, y), Vec2(560, 80),
                                kRowFont, kWhite, TextAlignment::MiddleLeft));
        Ref<Text> minus, plus;
        down = Ref<Button>(&MakeButton(engine, t, std::string(name) + "Down", Vec2(230, y),
                                       Vec2(110, 80), &minus));
        up = Ref<Button>(
            &MakeButton(engine, t, std::string(name) + "Up", Vec2(355, y), Vec2(110, 80), &plus));
        minus.get()->SetText("-");
        plus.get()->SetText("+");
    };
    sensitivityRow("Mouse", 560, page.mouseText_, page.mouseDown_, page.mouseUp_);
    sensitivityRow("Stick", 470, page.stickText_, page.stickDown_, page.stickUp_);
    for (std::size_t i = 0; i < kControlActionCount; ++i) {
        const auto action = static_cast<ControlAction>(i);
        // Rows run downwards in enum order: action 0 sits at 380, action 1 at 292, action 2 at
        // 204. A new action therefore lengthens the list towards the two buttons at -740.
        const float y = kFirstRowY - kRowStep * static_cast<float>(i);
        const std::string name = ControlActionName(action);
        Label(engine, t, "Action." + name, Vec2(-245, y), Vec2(350, 80), kRowFont, kWhite,
              TextAlignment::MiddleLeft)
            .SetKey("controls.action." + name);
        Row row{action, {}, {}, {}, {}};
        row.key = Ref<Button>(
            &MakeButton(engine, t, "Key." + name, Vec2(65, y), Vec2(250, 76), &row.keyText));
        row.pad = Ref<Button>(
            &MakeButton(engine, t, "Pad." + name, Vec2(315, y), Vec2(220, 76), &row.padText));
        // The row is copied into the list, so its Refs must be filled before this point.
        page.rows_.push_back(row);
    }
    page.defaultsButton_ = Ref<Button>(
        &MakeButton(engine, t, "DefaultsButton", Vec2(-205, -740), Vec2(400, 110), nullptr));
    page.backButton_ =
        Ref<Button>(&MakeButton(engine, t, "BackButton", Vec2(205, -740), Vec2(400, 110), nullptr));
    // These two buttons were made without asking for their label, so it is fetched as the first
    // Text among the children.
    for (Button* b : {page.defaultsButton_.get(), page.backButton_.get()}) {
        b->gameObject().GetComponentsInChildren<Text>().front()->SetKey(
            b == page.backButton_.get() ? "controls.back" : "controls.defaults");
    }
    // The panel's own way in, under its last button.
    Ref<Text> openLabel;
    page.openButton_ = Ref<Button>(&MakeButton(engine, panel.transform(), "ControlsButton",
                                               Vec2(-165, -760), Vec2(310, 90), &openLabel));
    openLabel.get()->SetKey("pause.controls");

    // The handlers run long after Build has returned, so they hold this pointer by value and no
    // reference to a local.
    ControlsPage* self = &page;
    const auto on = [self](const Ref<Button>& button, std::function<void()> action) {
        OnClick(self, button, std::move(action));
    };
    on(page.openButton_, [self] { self->Open(); });
    on(page.backButton_, [self] { self->Close(); });
    on(page.defaultsButton_, [self] {
        self->Bind([](InputSettings& s) { s.bindings = InputSettings::DefaultBindings(); });
    });
    on(page.aimButton_, [self] {
        self->Bind([](InputSettings& s) {
            s.aimMode = s.aimMode == AimMode::Touch ? AimMode::Desktop : AimMode::Touch;
        });
    });
    on(page.invertButton_,
       [self] { self->Bind([](InputSettings& s) { s.invertY = !s.invertY; }); });
    const auto step = [self](float InputSettings::*field, int by) {
        self->Bind([field, by](InputSettings& s) {
            // Rounding to whole tenths keeps float error from building up over many clicks. A
            // value of 1.26 stepped up gives 1.36, then 13.6, which rounds to 14 and is stored as
            // 1.4. The clamp comes last, so a click at either limit leaves the value there.
            const float moved = std::round((s.*field + float(by) * kSensitivityStep) * 10) / 10;
            s.*field =
                std::clamp(moved, InputSettings::kMinSensitivity, InputSettings::kMaxSensitivity);
        });
    };
    on(page.mouseDown_, [step] { step(&InputSettings::mouseSensitivity, -1); });
    on(page.mouseUp_, [step] { step(&InputSettings::mouseSensitivity, 1); });
    on(page.stickDown_, [step] { step(&InputSettings::stickSensitivity, -1); });
    on(page.stickUp_, [step] { step(&InputSettings::stickSensitivity, 1); });
    for (const Row& row : page.rows_) {
        // Copied out of the row so that the handlers keep the action itself and do not depend on
        // the list's storage.
        const ControlAction action = row.action;
        on(row.key, [self, action] { self->StartCapture(action, false); });
        on(row.pad, [self, action] { self->StartCapture(action, true); });
    }
    root.SetActive(false);
    page.Show(control.settings().input);
    return page;
}

// These strings have to match the ones Find compares with, so a new button needs an entry in both.
std::vector<std::string> ControlsPage::ButtonNames() {
    std::vector<std::string> names = {
        "PauseUI.controls",    "ControlsUI.back",       "ControlsUI.defaults",
        "ControlsUI.aim",      "ControlsUI.invert",     "ControlsUI.mouse.down",
        "ControlsUI.mouse.up", "ControlsUI.stick.down", "ControlsUI.stick.up"};
    for (std::size_t i = 0; i < kControlActionCount; ++i) {
        const std::string action = ControlActionName(static_cast<ControlAction>(i));
        names.push_back("ControlsUI.key." + action);
        names.push_back("ControlsUI.pad." + action);
    }
    return names;
}

Button* ControlsPage::Find(const std::string& name) const {
    // Holds pointers to the Refs, not buttons, so a Ref is resolved only once its name has
    // matched. A known name can still give null when its button is gone.
    const std::pair<const char*, const Ref<Button>*> kFixed[] = {
        {"PauseUI.controls", &openButton_},        {"ControlsUI.back", &backButton_},
        {"ControlsUI.defaults", &defaultsButton_}, {"ControlsUI.aim", &aimButton_},
        {"ControlsUI.invert", &invertButton_},     {"ControlsUI.mouse.down", &mouseDown_},
        {"ControlsUI.mouse.up", &mouseUp_},        {"ControlsUI.stick.down", &stickDown_},
        {"ControlsUI.stick.up", &stickUp_}};
    for (const auto& [key, button] : kFixed) {
        if (name == key) {
            return button->get();
        }
    }
    for (const Row& row : rows_) {
        const std::string action = ControlActionName(row.action);
        if (name == "ControlsUI.key." + action) {
            return row.key.get();
        }
        if (name == "ControlsUI.pad." + action) {
            return row.pad.get();
        }
    }
    return nullptr;
}

void ControlsPage::Open() {
    // Drops a wait left from before, so that Show writes bindings and no stale prompt. The
    // settings are read afresh because they may have changed while the page was hidden.
    capture_.reset();
    Show(control_->settings().input);
    page::OpenOverPanel(gameObject(), panel_);
}

void ControlsPage::Close() {
    // capturing() does not look at whether the page is open, so a wait left here would keep it
    // true after closing.
    capture_.reset();
    page::CloseToPanel(gameObject(), panel_);
}

bool ControlsPage::open() const {
    return gameObject().activeInHierarchy();
}

void ControlsPage::Show(const InputSettings& s) {
    const Localization& words = Localization::Of(engine());
    aimText_.get()->SetText(
        words.Get(s.aimMode == AimMode::Desktop ? "controls.aimDesktop" : "controls.aimTouch"));
    invertText_.get()->SetText(words.Get(s.invertY ? "controls.invertOn" : "controls.invertOff"));
    mouseText_.get()->SetText(words.Format("controls.mouse", {OneDecimal(s.mouseSensitivity)}));
    stickText_.get()->SetText(words.Format("controls.stick", {OneDecimal(s.stickSensitivity)}));
    for (const Row& row : rows_) {
        const ControlBinding& b = s.binding(row.action);
        // At most one of the two flags is true, and in one row only, since capture_ holds a single
        // action and device. The prompt takes precedence over the bound name, and a default Key or
        // an empty pad name shows as unbound.
        const bool waitingKey = capture_ && capture_->action == row.action && !capture_->pad;
        const bool waitingPad = capture_ && capture_->action == row.action && capture_->pad;
        row.keyText.get()->SetText(waitingKey       ? words.Get("controls.press")
                                   : b.key == Key{} ? words.Get("controls.none")
                                                    : KeyName(b.key));
        row.padText.get()->SetText(waitingPad      ? words.Get("controls.press")
                                   : b.pad.empty() ? words.Get("controls.none")
                                                   : PadLabel(b.pad));
    }
}

bool ControlsPage::capturing() const {
    // The frame in which a press ended the wait still counts, so that the same press is not also
    // taken as a pause key. If Escape cancels in frame 500, this is true throughout frame 500 and
    // false from 501 on.
    return capture_.has_value() || capturedFrame_ == engine().time().frameCount;
}

// Edits a copy of the full settings, so the values outside the input part go back unchanged.
// Clicks on aim, invert, sensitivity or defaults come through here too, and so end a wait for a
// key or button.
void ControlsPage::Bind(const std::function<void(InputSettings&)>& edit) {
    Settings s = control_->settings();
    edit(s.input);
    // Must be tested before the reset below, because only an edit that ends a wait may mark the
    // frame.
    if (capture_) {
        capturedFrame_ = engine().time().frameCount;
    }
    capture_.reset();
    control_->ChangeSettings(s);
    // Reads the settings back from the control, so the labels show what it now holds. The wait is
    // already cleared, so the row shows its binding again.
    Show(control_->settings().input);
}

void ControlsPage::StartCapture(ControlAction action, bool pad) {
    // Replaces a wait already under way, so clicking a second row moves the prompt there. The
    // frame number lets OnFrame ignore input until a later frame.
    capture_ = Capture{action, pad, engine().time().frameCount};
    Show(control_->settings().input);
}

void ControlsPage::OnFrame() {
    if (!capture_ || !open()) {
        return;
    }
    const Input* input = engine().GetSystem<Input>();
    // The press that began the capture is not its answer.
    if (!input || engine().time().frameCount <= capture_->frame) {
        return;
    }
    const ControlAction action = capture_->action;
    // Tested before both kinds of capture, so Escape cancels a pad wait as well and can never be
    // bound to an action here.
    if (input->GetKeyDown(Key::Escape)) {
        capturedFrame_ = engine().time().frameCount;
        capture_.reset();
        Show(control_->settings().input);
        return;
    }
    if (!capture_->pad) {
        // The first key-down event with a known name wins when several arrive in one frame. A key
        // without a name is passed over and the wait goes on, as its label would be blank.
        for (const InputEvent& e : input->applied()) {
            if (e.kind == InputEvent::Kind::KeyDown && !KeyName(e.key).empty()) {
                const Key key = e.key;
                Bind([action, key](InputSettings& s) { s.BindKey(action, key); });
                return;
            }
        }
        return;
    }
    // Scans SDL's buttons from the lowest value up to the right d-pad button, so of two pressed in
    // the same frame the lower one is bound.
    for (int b = 0; b <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT; ++b) {
        const auto button = static_cast<SDL_GameControllerButton>(b);
        if (input->GetPadButtonDown(button)) {
            const std::string name = PadButtonName(button);
            Bind([action, name](InputSettings& s) { s.BindPad(action, name); });
            return;
        }
    }
    // Triggers are axes, not buttons, and are accepted for Fire alone; for another action a
    // trigger pull leaves the page waiting.
    if (action == ControlAction::Fire) {
        for (const auto trigger :
             {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_CONTROLLER_AXIS_TRIGGERLEFT}) {
            // This tests the trigger's position, not a fresh press: 0.3 is ignored, while 0.5
            // binds even if it was held there before. The right trigger is tried first and wins
            // when both are pulled.
            if (input->padAxis(trigger) >= 0.5f) {
                const std::string name = PadAxisName(trigger);
                Bind([action, name](InputSettings& s) { s.BindPad(action, name); });
                return;
            }
        }
    }
}

}  // namespace rg::game::UI
