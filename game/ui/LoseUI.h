#pragma once
// The loss window: one button that restarts the same level.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "game/ui/UIBase.h"

namespace rg::game::UI {

class LoseUI : public UIBase {
    RG_COMPONENT(LoseUI)
  public:
    /// Restarts the level.
    Ref<Button> restartButton;

  protected:
    void OnFirstFrame() override;

  private:
    void OnClickRestartButton();
};

}  // namespace rg::game::UI
