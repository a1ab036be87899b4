#pragma once
// The pause window's controls page: how the mouse aims (as a finger or as on a desktop), invert
// looking up and down, the mouse's and the stick's sensitivity, and the key and the pad button of
// every action, each changed by clicking it and pressing the new key or pad button (Escape
// cancels). "Defaults" brings every binding back. Every change is written to the settings at once
// through PauseControl. Built in code over the pause window's panel, which it hides while open.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/InputSettings.h"

namespace rg::game::UI {

class PauseControl;

class ControlsPage : public Component {
    RG_COMPONENT(ControlsPage)
  public:
    /// Build the page under the pause window `window`, over its `panel`, and the button that opens
    /// it on the panel; changes go through `control`. Returns the page.
    static ControlsPage& Build(GameObject& window, GameObject& panel, PauseControl& control);
    /// Return the most recently built page, or null.
    static ControlsPage* Instance() { return instance_.get(); }

    void Open();
    void Close();
    bool open() const;
    /// Return whether the page waits for a key or a pad button to bind, or took one this frame
    /// (the pause keys and the windows' focus stand aside meanwhile).
    bool capturing() const;
    /// Return the button a script names ("PauseUI.controls", "ControlsUI.back",
    /// "ControlsUI.key.rocket", ...), or null.
    Button* Find(const std::string& name) const;
    /// Return the names Find knows.
    static std::vector<std::string> ButtonNames();
    /// Show the settings on the page's labels.
    void Show(const InputSettings& settings);

  protected:
    void OnCreate() override { instance_ = Ref<ControlsPage>(this); }
    void OnFrame() override;
    bool RunsWhilePaused() const override { return true; }

  private:
    struct Row {
        ControlAction action;
        Ref<Button> key, pad;
        Ref<Text> keyText, padText;
    };
    struct Capture {
        ControlAction action;
        bool pad;
        uint64_t frame;  // the frame the click that began it landed in
    };

    void StartCapture(ControlAction action, bool pad);
    void Bind(const std::function<void(InputSettings&)>& edit);

    inline static Ref<ControlsPage> instance_;
    PauseControl* control_ = nullptr;
    ObjectRef panel_;
    Ref<Button> openButton_, backButton_, defaultsButton_, aimButton_, invertButton_;
    Ref<Button> mouseDown_, mouseUp_, stickDown_, stickUp_;
    Ref<Text> aimText_, invertText_, mouseText_, stickText_;
    std::vector<Row> rows_;
    std::optional<Capture> capture_;
    uint64_t capturedFrame_ = 0;  // the frame the last capture ended in
};

}  // namespace rg::game::UI
