/*
 * Sorts what the bullet struck: ordinary surfaces and colliders marked IgnoreBullet get only the
 * impact and the base handling, while a living target is also hurt and the gun is told of it. A
 * hit without a collider does nothing.
 */
#include "game/weapons/JiaTeLinBullet.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/contracts/IDirectorHurt.h"
#include "game/contracts/IHurtObject.h"
#include "game/core/Layers.h"
#include "game/weapons/CombatFeedback.h"
#include "game/weapons/GunBase.h"
#include "game/world/IgnoreBullet.h"

namespace rg::game {

RG_REGISTER_COMPONENT(JiaTeLinBullet, "JiaTeLinBullet") {}

void JiaTeLinBullet::OnHit(const RaycastHit& hit) {
    const Collider* collider = hit.collider.get();
    if (!collider) {
        return;
    }
    ShowImpact(*collider, hit.point, hit.normal);
    GameObject& struck = collider->gameObject();
    if (struck.layer() != Layer::Hitbox && struck.layer() != Layer::AIGoods) {
        BulletBase::OnHit(hit);
        return;
    }
    if (struck.GetComponent<IgnoreBullet>()) {
        BulletBase::OnHit(hit);
        return;
    }
    auto* contract = struck.GetComponentInParent<IHurtObject>();
    // A dead target, or one without the contract, returns before the base handling, unlike the
    // branches above; only the impact has been shown.
    if (!contract || contract->isDie()) {
        return;
    }
    // Without a gun in hand the target is still hurt, with damage 0.
    GunBase* gun = GunInHand();
    const float damage = gun ? gun->damage() : 0.0f;
    if (auto* directed = dynamic_cast<IDirectorHurt*>(contract)) {
        directed->Hurt(damage, hit, transform().forward());
    } else {
        contract->Hurt(damage, hit);
    }
    BulletBase::OnHit(hit);
    if (gun) {
        gun->OnHit();
    }
}

}  // namespace rg::game
