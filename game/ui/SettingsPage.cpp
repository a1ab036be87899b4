/*
 * Builds the display settings page in code and lets the player change it by clicks. A click edits
 * a copy of the settings, hands it to PauseControl to store and apply, and then redraws the labels
 * from what PauseControl holds; the page keeps no values of its own. Build has to come first,
 * because it sets the control, the panel and the widget handles that the other methods use without
 * checking.
 */
#include "game/ui/SettingsPage.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Localization.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/PageWidgets.h"
#include "game/ui/PauseControl.h"

namespace rg::game::UI {

using namespace page;

// Nothing is read from a template: Build makes the widgets and fills the handles.
RG_REGISTER_COMPONENT(SettingsPage, "SettingsPage") {}

namespace {

constexpr float kFont = 46;
constexpr float kStepFont = 40;  // the labels between a row's - and + buttons
const Color kStepColor{0.36f, 0.40f, 0.52f, 1.0f};

// A rounded button in the page's font with a label filling it.
Ref<Button> MakeButton(Engine& engine, Transform& parent, const std::string& name, Vec2 at,
                       Vec2 size, const Color& color, Ref<Text>& label) {
    // The caller's label handle is overwritten with the new button's label, so that its text can
    // be set afterwards.
    return Ref<Button>(&RoundButton(engine, parent, name, at, size, color, kFont, &label));
}

}  // namespace

SettingsPage& SettingsPage::Build(GameObject& window, GameObject& panel, PauseControl& control) {
    Engine& engine = window.engine();
    // The page is a child of the window and not of the panel, so switching the panel off does not
    // take the page with it.
    GameObject& root =
        Panel(engine, window.transform(), "SettingsPage", Vec2(0, 40), Vec2(860, 1700));
    SettingsPage& page = root.AddComponent<SettingsPage>();
    page.control_ = &control;
    page.panel_ = ObjectRef(&panel);
    Transform& t = root.transform();

    Label(engine, t, "Title", Vec2(0, 720), Vec2(800, 160), 110, kTitleColor)
        .SetKey("settings.title");
    // One handle serves every button whose label is written just once. Each text must be set right
    // after its MakeButton, before the next call points the handle at another label.
    Ref<Text> unused;
    page.languageButton_ = MakeButton(engine, t, "LanguageButton", Vec2(0, 520), Vec2(700, 150),
                                      kButtonColor, page.languageText_);
    page.vsyncButton_ = MakeButton(engine, t, "VsyncButton", Vec2(0, 340), Vec2(700, 150),
                                   kButtonColor, page.vsyncText_);
    page.capText_ =
        Ref<Text>(&Label(engine, t, "CapText", Vec2(0, 160), Vec2(500, 130), kStepFont, kWhite));
    page.capDown_ =
        MakeButton(engine, t, "CapDown", Vec2(-320, 160), Vec2(130, 130), kStepColor, unused);
    unused.get()->SetText("-");
    page.capUp_ =
        MakeButton(engine, t, "CapUp", Vec2(320, 160), Vec2(130, 130), kStepColor, unused);
    unused.get()->SetText("+");
    page.flashingButton_ = MakeButton(engine, t, "FlashingButton", Vec2(0, -20), Vec2(700, 150),
                                      kButtonColor, page.flashingText_);
    page.scaleText_ =
        Ref<Text>(&Label(engine, t, "ScaleText", Vec2(0, -200), Vec2(500, 130), kStepFont, kWhite));
    page.scaleDown_ =
        MakeButton(engine, t, "ScaleDown", Vec2(-320, -200), Vec2(130, 130), kStepColor, unused);
    unused.get()->SetText("-");
    page.scaleUp_ =
        MakeButton(engine, t, "ScaleUp", Vec2(320, -200), Vec2(130, 130), kStepColor, unused);
    unused.get()->SetText("+");
    page.backButton_ =
        MakeButton(engine, t, "BackButton", Vec2(0, -600), Vec2(640, 150), kButtonColor, unused);
    unused.get()->SetKey("settings.back");
    // The panel's own way in, beside the controls page's.
    page.openButton_ = MakeButton(engine, panel.transform(), "SettingsButton", Vec2(165, -760),
                                  Vec2(310, 90), kButtonColor, unused);
    unused.get()->SetKey("pause.settings");
    unused.get()->fontSize = 40;

    // The handlers keep a plain pointer, so the page must live as long as its buttons. They sit
    // under the page, except the open button, which is on the panel of the same window.
    SettingsPage* self = &page;
    const auto on = [self](const Ref<Button>& button, std::function<void()> action) {
        OnClick(self, button, std::move(action));
    };
    on(page.openButton_, [self] { self->Open(); });
    on(page.backButton_, [self] { self->Close(); });
    on(page.languageButton_, [self] {
        // These edits capture nothing, because Change takes a plain function pointer; the page
        // comes in as an argument instead.
        self->Change([](DisplaySettings& s, SettingsPage& p) {
            const auto* resources = p.engine().GetSystem<Resources>();
            if (resources) {
                // The step starts from the language Localization has in use, not from the stored
                // code. Without resources there is no list to step through and the language stays.
                s.language = NextLanguage(Localization::Of(p.engine()).language(),
                                          Localization::Languages(*resources));
            }
        });
    });
    on(page.vsyncButton_,
       [self] { self->Change([](DisplaySettings& s, SettingsPage&) { s.vsync = !s.vsync; }); });
    on(page.flashingButton_, [self] {
        self->Change(
            [](DisplaySettings& s, SettingsPage&) { s.reduceFlashing = !s.reduceFlashing; });
    });
    on(page.capDown_, [self] {
        // Both cap buttons stop at the ends of the list and do not wrap round, unlike the language
        // button.
        self->Change([](DisplaySettings& s, SettingsPage&) {
            s.frameRateCap = StepCap(s.frameRateCap, -1);
        });
    });
    on(page.capUp_, [self] {
        self->Change(
            [](DisplaySettings& s, SettingsPage&) { s.frameRateCap = StepCap(s.frameRateCap, 1); });
    });
    on(page.scaleDown_, [self] {
        self->Change([](DisplaySettings& s, SettingsPage&) {
            // Rounding to hundredths stops repeated steps from drifting, so 1.0999999 is stored as
            // 1.1. The clamp comes last, which brings even a stored value outside the limits back
            // within them.
            s.interfaceScale = std::clamp(std::round((s.interfaceScale - kScaleStep) * 100) / 100,
                                          DisplaySettings::kMinInterfaceScale,
                                          DisplaySettings::kMaxInterfaceScale);
        });
    });
    on(page.scaleUp_, [self] {
        self->Change([](DisplaySettings& s, SettingsPage&) {
            s.interfaceScale = std::clamp(std::round((s.interfaceScale + kScaleStep) * 100) / 100,
                                          DisplaySettings::kMinInterfaceScale,
                                          DisplaySettings::kMaxInterfaceScale);
        });
    });
    // The page starts hidden, with its labels filled by the Show below; that call needs every
    // label handle to be set by now.
    root.SetActive(false);
    page.Show(control.settings().display);
    return page;
}

// Moves by position in the list, not by value. In a list of five, one step up from index 4 gives
// 5, which is clamped to 4.
int SettingsPage::StepCap(int cap, int by) {
    const int* begin = std::begin(kFrameRateCaps);
    const int* end = std::end(kFrameRateCaps);
    const int* at = std::find(begin, end, cap);
    if (at == end) {
        // The step is still applied after this reset, so going up from an unlisted cap lands on
        // the second entry and going down on the first.
        at = begin;  // a hand-written cap between the steps starts over from the run's own rate
    }
    const long index = std::clamp<long>((at - begin) + by, 0, (end - begin) - 1);
    return kFrameRateCaps[index];
}

std::string SettingsPage::NextLanguage(const std::string& code,
                                       const std::vector<std::string>& codes) {
    if (codes.empty()) {
        return code;
    }
    // Finds the first code greater than the current one, which requires the codes to be sorted.
    // With de, en and fr, en leads to fr and fr wraps round to de; a code missing from the list,
    // such as es, also moves on to fr.
    const auto it = std::upper_bound(codes.begin(), codes.end(), code);
    return it == codes.end() ? codes.front() : *it;
}

// Edits a copy of all the settings, so the parts outside display pass through unchanged. The
// labels are then drawn from what the control holds, not from the copy.
void SettingsPage::Change(void (*edit)(DisplaySettings&, SettingsPage&)) {
    Settings s = control_->settings();
    edit(s.display, *this);
    control_->ChangeSettings(s);
    Show(control_->settings().display);
}

void SettingsPage::Open() {
    // Filled before the page appears, so that it opens with the settings as they are now.
    Show(control_->settings().display);
    page::OpenOverPanel(gameObject(), panel_);
}

void SettingsPage::Close() {
    page::CloseToPanel(gameObject(), panel_);
}

bool SettingsPage::open() const {
    // Taken from the hierarchy, so a page inside a hidden window counts as closed. PauseControl
    // relies on this to decide what Escape closes.
    return gameObject().activeInHierarchy();
}

// Writes finished texts, not keys, so it must run again after a language change. ChangeSettings
// sees to that by applying the language first and showing the page afterwards.
void SettingsPage::Show(const DisplaySettings& s) {
    const Localization& words = Localization::Of(engine());
    languageText_.get()->SetText(words.Format("settings.language", {words.languageName()}));
    vsyncText_.get()->SetText(words.Get(s.vsync ? "settings.vsyncOn" : "settings.vsyncOff"));
    flashingText_.get()->SetText(
        words.Get(s.reduceFlashing ? "settings.flashingOn" : "settings.flashingOff"));
    // A cap of 0 means no limit and has its own wording; other values are put into the text as a
    // number.
    capText_.get()->SetText(s.frameRateCap == 0
                                ? words.Get("settings.capOff")
                                : words.Format("settings.cap", {std::to_string(s.frameRateCap)}));
    // Shown as a whole percentage: 1.25 reads as 125.
    scaleText_.get()->SetText(
        words.Format("settings.scale", {std::to_string(std::lround(s.interfaceScale * 100))}));
}

// These names must match the table in Find, or a listed button could not be looked up.
std::vector<std::string> SettingsPage::ButtonNames() {
    return {"PauseUI.settings",  "SettingsUI.back",       "SettingsUI.language",
            "SettingsUI.vsync",  "SettingsUI.flashing",   "SettingsUI.cap.down",
            "SettingsUI.cap.up", "SettingsUI.scale.down", "SettingsUI.scale.up"};
}

Button* SettingsPage::Find(const std::string& name) const {
    // The table points at the handles themselves, so each lookup sees their present state.
    const std::pair<const char*, const Ref<Button>*> kButtons[] = {
        {"PauseUI.settings", &openButton_},
        {"SettingsUI.back", &backButton_},
        {"SettingsUI.language", &languageButton_},
        {"SettingsUI.vsync", &vsyncButton_},
        {"SettingsUI.flashing", &flashingButton_},
        {"SettingsUI.cap.down", &capDown_},
        {"SettingsUI.cap.up", &capUp_},
        {"SettingsUI.scale.down", &scaleDown_},
        {"SettingsUI.scale.up", &scaleUp_}};
    for (const auto& [key, button] : kButtons) {
        if (name == key) {
            return button->get();
        }
    }
    // An unknown name gives null, as does a known one whose button is gone, so callers need to
    // check.
    return nullptr;
}

}  // namespace rg::game::UI
