#pragma once
// A pointer area that clicks: a touch that begins and ends over it calls the click listeners,
// unless the button (or an alpha group above it) is not interactable. A non-interactable
// button dims its graphic.
#include "engine/core/Handle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerArea.h"

namespace rg {

class Button : public PointerArea {
    RG_COMPONENT(Button)
  public:
    /// Called on every click.
    Multicast<> onClick;
    /// Tint of the graphic while not interactable.
    Color disabledTint{0.6f, 0.6f, 0.6f, 0.5f};

    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    /// Return whether a click would be taken now (the flag and every alpha group above).
    bool acceptsClicks() const;
    /// The graphic that shows the state; defaults to the graphic on this object.
    void SetTargetGraphic(Graphic* graphic);

    void HandlePointerUp(const PointerEventData& e, bool over) override;

  protected:
    void OnCreate() override;

  private:
    void RefreshTint();
    Ref<Graphic> target_;
    bool interactable_ = true;
};

}  // namespace rg
