#pragma once
// Turns the frame-rate overlay on and off in the shipped game: F3 toggles it, and the command
// line can ask for it at start.
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace rg::game::UI {

class FpsShowSwitch : public Component {
    RG_COMPONENT(FpsShowSwitch)
  public:
    /// The overlay's template.
    static constexpr const char* kOverlayPath = "UI/FpsShow";
    std::string overlay = kOverlayPath;

    /// Show the overlay (nothing when it is already shown).
    void Show();
    /// Remove the overlay, if shown.
    void Hide();
    /// Return whether an overlay is live.
    bool shown() const;

  protected:
    bool RunsWhilePaused() const override { return true; }
    void OnFrame() override;
};

}  // namespace rg::game::UI
