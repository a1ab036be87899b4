/*
 * Swaps a whole model for a broken one on a hit and pushes the pieces away from or towards the
 * object's position. Either model reference may be unset, in which case its part is skipped.
 */
#include "game/world/ResultCoin.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

namespace rg::game {

RG_REGISTER_COMPONENT(ResultCoin, "ResultCoin") {
    t.Field("BrokenObj", &ResultCoin::BrokenObj);
    t.Field("UnBrokenObj", &ResultCoin::UnBrokenObj);
}

void ResultCoin::Hurt(float /*value*/, RaycastHit /*hit*/) {
    if (GameObject* whole = UnBrokenObj.get()) {
        whole->SetActive(false);
    }
    const Vec3 centre = transform().position();
    if (GameObject* broken = BrokenObj.get()) {
        broken->SetActive(true);
        for (Rigidbody* piece : broken->GetComponentsInChildren<Rigidbody>()) {
            const Vec3 p = piece->transform().position();
            // The push is distance * (1 - distance) * 20: 3.75 m/s at 0.25 m, a peak of 5 m/s at
            // 0.5 m, and none at 1 m.
            const float d = glm::distance(p, centre);
            // Pieces beyond 1 m get a factor below 0: they are pulled towards the centre.
            piece->AddForce((p - centre) * (1 - d) * kPushFactor, ForceMode::VelocityChange);
        }
    }
    // Hurt does not test isDie_, so this is what keeps later shots from pushing the pieces again.
    if (auto* collider = gameObject().GetComponent<Collider>()) {
        collider->SetEnabled(false);
    }
}

}  // namespace rg::game
