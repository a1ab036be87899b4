#pragma once
// Driving the windows without a pointer: the pad's d-pad (or the arrow keys) moves a focus
// highlight between the buttons of the window on screen (the main menu, a result window, the
// pause window), A (or Return) clicks the one in focus, and B closes the pause window. The focus
// starts on the window's main button; the highlight shows once the pad or the keys are used and
// hides again when a pointer goes down. The battle HUD is left to the fight's controls.
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Types.h"

namespace rg {
class Button;
class Image;
class Input;
}  // namespace rg

namespace rg::game::UI {

class MenuFocus : public Component {
    RG_COMPONENT(MenuFocus)
  public:
    /// Return the most recently created focus, or null.
    static MenuFocus* Instance() { return instance_.get(); }

    /// Return the button in focus while the highlight shows, or null.
    Button* focused() const;
    /// Return the focused button's path under its window ("Panel/ResumeButton"), empty when the
    /// highlight is hidden.
    std::string focusedPath() const;

  protected:
    void OnCreate() override { instance_ = Ref<MenuFocus>(this); }
    void OnFrame() override;
    bool RunsWhilePaused() const override { return true; }

  private:
    GameObject* WindowOnScreen() const;
    Button* MainButton(GameObject& window) const;
    void Move(GameObject& window, Vec2 direction);
    void ShowFrame(bool shown);

    inline static Ref<MenuFocus> instance_;
    ObjectRef window_;
    Ref<Button> focus_;
    Ref<Image> frame_;
    bool shown_ = false;
};

}  // namespace rg::game::UI
