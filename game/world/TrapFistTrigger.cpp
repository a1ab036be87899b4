/*
 * Passes a hit on to a linked trap, then deactivates its own object. Both references are optional:
 * without a trap, the hit still starts the animation and hides the object.
 */
#include "game/world/TrapFistTrigger.h"

#include "engine/anim/AnimationController.h"
#include "engine/core/GameObject.h"
#include "engine/physics/RaycastHit.h"
#include "game/world/TrapFist.h"

namespace rg::game {

RG_REGISTER_COMPONENT(TrapFistTrigger, "TrapFistTrigger") {
    t.Field("parent", &TrapFistTrigger::parent);
    t.Field("animator", &TrapFistTrigger::animator);
}

void TrapFistTrigger::Hurt(float /*value*/, RaycastHit /*hit*/) {
    if (isDie_) {
        return;
    }
    if (AnimationController* anim = animator.get()) {
        anim->SetEnabled(true);
    }
    if (TrapFist* trap = parent.get(); trap && !trap->isDie) {
        // Set here because Explore does not test the flag; two triggers sharing a trap therefore
        // spring it once.
        trap->isDie = true;
        trap->Explore();
    }
    gameObject().SetActive(false);
}

}  // namespace rg::game
