#pragma once
// The loss window: what ended the try, and one button that restarts the same level.
#include <optional>
#include <string>
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ai/Limit.h"
#include "game/ui/UIBase.h"

namespace rg::game::UI {

class LoseUI : public UIBase {
    RG_COMPONENT(LoseUI)
  public:
    /// Restarts the level.
    Ref<Button> restartButton;
    /// Says what ended the try.
    Ref<Text> hintText;

    /// Write what ended the try into the hint.
    void Refresh() override;
    /// Return the string key of the hint for a try ended by `cause` (nothing known: the target
    /// simply fell).
    static const char* HintKeyFor(std::optional<LimitHurtCause> cause);

  protected:
    void OnFirstFrame() override;

  private:
    void OnClickRestartButton();
};

}  // namespace rg::game::UI
