#pragma once
// Keeps a full-screen rectangle clear of a screen cut-out: before its first frame it moves the
// rectangle's top edge down by half of the height the device's safe area lacks.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace rg::game::UI {

class UISafeArea : public Component {
    RG_COMPONENT(UISafeArea)

  protected:
    void OnFirstFrame() override;
};

}  // namespace rg::game::UI
