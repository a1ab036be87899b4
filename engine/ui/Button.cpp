/*
 * Turns a touch released over the area into a click and keeps a graphic's tint in step with the
 * button's own flag. Alpha groups above can refuse a click but do not change the tint.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/AlphaGroup.h"

namespace rg {

RG_REGISTER_COMPONENT(Button, "Button") {
    t.Field("interactable", &Button::interactable_);
    t.Field("disabledTint", &Button::disabledTint);
    t.Field("targetGraphic", &Button::target_);
}

void Button::OnCreate() {
    if (!target_) {
        target_ = gameObject().GetComponent<Graphic>();
    }
    RefreshTint();
}

void Button::SetInteractable(bool interactable) {
    interactable_ = interactable;
    RefreshTint();
}

void Button::SetTargetGraphic(Graphic* graphic) {
    // The old graphic gets the neutral tint back first, or it would stay dimmed.
    if (Graphic* old = target_.get()) {
        old->SetTint({});
    }
    target_ = graphic;
    RefreshTint();
}

void Button::RefreshTint() {
    if (Graphic* g = target_.get()) {
        g->SetTint(interactable_ ? Color{} : disabledTint);
    }
}

bool Button::acceptsClicks() const {
    return interactable_ && isActiveAndEnabled() && AlphaGroup::InteractableOf(gameObject());
}

void Button::HandlePointerUp(const PointerEventData& e, bool over) {
    // The pointer-up listeners run first, so one that disables the button also stops the click.
    PointerArea::HandlePointerUp(e, over);
    if (over && acceptsClicks()) {
        onClick();
    }
}

}  // namespace rg
