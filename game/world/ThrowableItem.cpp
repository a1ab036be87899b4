/*
 * Releases a carried item to physics and schedules its removal. Throw detaches and spins the body,
 * enables the colliders and starts the timer; OnDestroy cancels that timer if the item goes
 * earlier.
 */
#include "game/world/ThrowableItem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace rg::game {

RG_REGISTER_COMPONENT(ThrowableItem, "ThrowableItem") {}

void ThrowableItem::Throw() {
    if (auto* body = gameObject().GetComponentInChildren<Rigidbody>()) {
        body->SetConstraints(Freeze::None);
        body->transform().SetParent(nullptr, true);
        // Must precede the torque, because a kinematic body does not respond to it.
        body->SetKinematic(false);
        body->AddRelativeTorque(Vec3(0, 1, 0), ForceMode::VelocityChange);
    }
    for (Collider* collider : gameObject().GetComponentsInChildren<Collider>(true)) {
        collider->SetEnabled(true);
    }
    if (destroyed) {
        return;
    }
    // The callback holds handles instead of raw pointers, as the object may be gone before the
    // delay ends.
    ObjectRef item(&gameObject());
    Ref<ThrowableItem> self(this);
    removeTimer_ = engine().timers().After(kRemoveDelay, [item, self] {
        const ThrowableItem* me = self.get();
        if (GameObject* o = item.get(); o && me && !me->destroyed) {
            o->engine().Destroy(*o);
        }
    });
}

void ThrowableItem::OnDestroy() {
    destroyed = true;
    removeTimer_.Dispose();
}

}  // namespace rg::game
