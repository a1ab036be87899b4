/*
 * Starts one timer at the object's first frame that destroys the object when it runs out.
 */
#include "game/weapons/DestroyAfterTimeParticle.h"

#include "engine/core/Engine.h"
#include "game/core/GameplayRanges.h"

namespace rg::game {

RG_REGISTER_COMPONENT(DestroyAfterTimeParticle, "DestroyAfterTimeParticle") {
    t.Field("timeToDestroy", &DestroyAfterTimeParticle::timeToDestroy, 0.0f, ranges::kMaxSeconds);
}

void DestroyAfterTimeParticle::OnFirstFrame() {
    // The callback keeps a reference, not a raw pointer, so it does nothing if the object has gone
    // before the time is up.
    const ObjectRef self(&gameObject());
    engine().timers().After(
        timeToDestroy,
        [self] {
            if (GameObject* object = self.get()) {
                object->engine().Destroy(*object);
            }
        },
        TimerOptions{.owner = self});
}

}  // namespace rg::game
