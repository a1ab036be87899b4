/*
 * Moves an object in a straight line to a fixed point once it has been hit. Hurt only raises
 * isDie_; the physics step does the moving until moveEnd is set. The trigger handler works apart
 * from that state, so it acts on units whether or not the travel has begun.
 */
#include "game/world/JiGuan.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/AIBase.h"
#include "game/ai/AINavmeshMove.h"
#include "game/contracts/Point.h"
#include "game/core/Layers.h"

namespace rg::game {

RG_REGISTER_COMPONENT(JiGuan, "JiGuan") {
    t.Field("target", &JiGuan::target);
    t.Field("speed", &JiGuan::speed);
}

void JiGuan::OnFirstFrame() {
    rigidbody = Ref<Rigidbody>(gameObject().GetComponent<Rigidbody>());
    if (const Point* end = target.get()) {
        // Copied once, so moving the marker later does not change the destination.
        targetPos = end->transform().position();
    } else {
        targetPos = transform().position();  // no end marker: it never leaves its place
    }
}

void JiGuan::Hurt(float /*value*/, RaycastHit /*hit*/) {
    isDie_ = true;
}

void JiGuan::OnPhysicsStep() {
    if (!isDie_ || moveEnd) {
        return;
    }
    const float step = speed * static_cast<float>(engine().time().fixedDeltaTime);
    const Vec3 here = transform().position();
    const float left = glm::distance(targetPos, here);
    // At speed 10 and a time step of 0.02 a step is 0.2: from 0.5 away it moves to 0.3, then to
    // 0.1, and stops there. For a speed of 0 or more the strict test also keeps a zero vector out
    // of normalize.
    if (step < left) {
        const Vec3 next = here + step * glm::normalize(targetPos - here);
        if (Rigidbody* body = rigidbody.get()) {
            body->MovePosition(next);
        } else {
            transform().SetPosition(next);
        }
    } else {
        moveEnd = true;  // it stops where it is, short of the end point
    }
}

void JiGuan::OnTriggerEnter(Collider& other) {
    if (other.gameObject().layer() != Layer::AI) {
        return;
    }
    AIBase* unit = other.gameObject().GetComponentInParent<AIBase>();
    auto* move = unit ? dynamic_cast<AINavmeshMove*>(unit->aiMove.get()) : nullptr;
    if (NavAgent* agent = move ? move->navMeshAgent.get() : nullptr) {
        agent->SetEnabled(false);
    }
}

}  // namespace rg::game
