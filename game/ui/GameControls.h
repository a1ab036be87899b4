#pragma once
// The fight's keys, game pad and captured mouse, as the player bound them (InputSettings): the
// weapon keys and buttons take the battle HUD's weapon buttons in their order, the fire key and
// the trigger hold as a press on the HUD holds, and the stick, the arrow keys and, in the desktop
// aim mode, the mouse turn the view by the drag rule. The mouse is captured while a fight is on
// screen in the desktop aim mode and let go in the menus and while paused. The pause binding is
// read by PauseControl.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "game/data/InputSettings.h"
#include "game/player/StickTurn.h"

namespace rg {
class Input;
}  // namespace rg

namespace rg::game::UI {

class PlayUI;

class GameControls : public Component {
    RG_COMPONENT(GameControls)
  public:
    /// Drag pixels a second an arrow key turns the view by.
    static constexpr float kKeyTurnPixelsPerSecond = 90;
    /// The trigger holds once pulled past this, and lets go below the lower mark.
    static constexpr float kTriggerDown = 0.5f;
    static constexpr float kTriggerUp = 0.3f;

    /// Return whether `action`'s pad control is held (a trigger past its mark).
    static bool PadHeld(const Input& input, const ControlBinding& binding, bool wasHeld);
    /// Return whether `action`'s key or pad button went down this frame.
    static bool Pressed(const Input& input, const ControlBinding& binding);

  protected:
    void OnFrame() override;
    void OnDestroy() override;
    bool RunsWhilePaused() const override { return true; }

  private:
    void PickWeapons(const Input& input, const InputSettings& settings, PlayUI& hud);
    void Turn(const Input& input, const InputSettings& settings);
    void Fire(const Input& input, const InputSettings& settings);
    void LetGo();

    StickTurn stick_;
    bool holding_ = false;  // the fire key or the trigger holds the gun
    bool padFireHeld_ = false;
};

}  // namespace rg::game::UI
