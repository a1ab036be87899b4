/*
 * Passes the start and the release of a hold to the crosshair's animator as triggers, and does
 * nothing when no animator is linked.
 */
#include "game/weapons/RPGAimView.h"

namespace rg::game {

RG_REGISTER_COMPONENT(RPGAimView, "RPGAimView") {
    t.Field("animator", &RPGAimView::animator);
}

void RPGAimView::OnStartHold() {
    if (AnimationController* a = animator.get()) {
        a->SetTrigger("Hold");
    }
}

void RPGAimView::OnCancelHold() {
    if (AnimationController* a = animator.get()) {
        a->SetTrigger("Idle");
    }
}

}  // namespace rg::game
