#pragma once
// The result windows' "watch again" button: it plays the try just finished again, then comes
// back to the same result window.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

namespace rg::game::UI {

class WatchAgainButton : public Component {
    RG_COMPONENT(WatchAgainButton)
  public:
    /// The button on this object.
    Ref<Button> button;

  protected:
    void OnFirstFrame() override;

  private:
    void OnClick();
};

}  // namespace rg::game::UI
