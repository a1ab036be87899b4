/*
 * Ties a brick to its wall when created, freezes its body and hands each hit on.
 */
#include "game/world/Zhuan.h"

#include "engine/core/GameObject.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "game/world/Qiang.h"

namespace rg::game {

RG_REGISTER_COMPONENT(Zhuan, "Zhuan") {}

void Zhuan::OnCreate() {
    parent = Ref<Qiang>(gameObject().GetComponentInParent<Qiang>());
    if (auto* body = gameObject().GetComponent<Rigidbody>()) {
        body->SetConstraints(Freeze::All);
    }
    isDie_ = false;
}

void Zhuan::Hurt(float value, RaycastHit hit) {
    // With no wall to be had the hit is dropped, and isDie_ stays as it was.
    if (Qiang* wall = parent.get()) {
        wall->Hurt(value, hit);
    }
}

}  // namespace rg::game
