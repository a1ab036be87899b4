/*
 * Gives an object a limited life by starting one timer on its first frame.
 */
#include "game/weapons/DestroyAfterTimeParticle.h"

#include "engine/core/Engine.h"

namespace rg::game {

RG_REGISTER_COMPONENT(DestroyAfterTimeParticle, "DestroyAfterTimeParticle") {
    t.Field("timeToDestroy", &DestroyAfterTimeParticle::timeToDestroy);
}

void DestroyAfterTimeParticle::OnFirstFrame() {
    const ObjectRef self(&gameObject());
    // The lambda holds a handle, not `this`, because the object may be destroyed earlier by
    // something else.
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
