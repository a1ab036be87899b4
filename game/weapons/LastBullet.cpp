/*
 * Runs a level's last shot on two timers started on the first frame: one leaves the follow camera
 * behind, the other ends the level through RigLinks. Hits are handled apart from the timers and
 * have no part in ending the level. OnHit does not call the base class's handling, so a strike
 * here brings only the damage and the gun's hit feedback.
 */
#include "game/weapons/LastBullet.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/contracts/IDirectorHurt.h"
#include "game/contracts/IHurtObject.h"
#include "game/core/Layers.h"
#include "game/weapons/GunBase.h"
#include "game/weapons/RigLinks.h"

namespace rg::game {

RG_REGISTER_COMPONENT(LastBullet, "LastBullet") {
    t.Field("lastCamera", &LastBullet::lastCamera);
    t.Field("animator", &LastBullet::animator);
}

void LastBullet::OnFirstFrame() {
    BulletBase::OnFirstFrame();
    // The callback holds a Ref rather than this, so it can find out that the bullet is gone and do
    // nothing.
    Ref<LastBullet> self(this);
    detachTimer_ = engine().timers().After(kDetachCameraAfter, [self] {
        if (LastBullet* bullet = self.get()) {
            bullet->DetachCamera();
        }
    });
    // Not bound to the bullet: the level must end even if the bullet is gone by then.
    endTimer_ = engine().timers().After(kEndLevelAfter, [] {
        // Everything is looked up when the timer fires, so a missing engine, links or endLevel
        // just skips the call.
        Engine* engine = Engine::TryCurrent();
        const RigLinks* links = engine ? RigLinks::Of(*engine) : nullptr;
        if (links && links->endLevel) {
            links->endLevel();
        }
    });
}

void LastBullet::OnDestroy() {
    detachTimer_.Dispose();
}

void LastBullet::DetachCamera() {
    Camera* camera = lastCamera.get();
    if (!camera) {
        return;
    }
    // Save the position before unparenting and write it back afterwards, so the camera stays where
    // it was seen last; the animator is stopped in between so that it no longer drives the camera.
    const Vec3 stay = camera->transform().position();
    if (AnimationController* anim = animator.get()) {
        anim->SetEnabled(false);
    }
    camera->transform().SetParent(nullptr);
    camera->transform().SetPosition(stay);
}

void LastBullet::OnHit(const RaycastHit& hit) {
    const Collider* collider = hit.collider.get();
    if (!collider) {
        return;
    }
    GameObject& struck = collider->gameObject();
    if (struck.layer() != Layer::AI && struck.layer() != Layer::AIGoods) {
        return;
    }
    auto* contract = struck.GetComponentInParent<IHurtObject>();
    if (!contract || contract->isDie()) {
        return;
    }
    GunBase* gun = GunInHand();
    const float damage = gun ? gun->damage() : 0.0f;
    if (auto* directed = struck.GetComponentInParent<IDirectorHurt>()) {
        directed->Hurt(damage, hit, transform().forward());
    } else if (auto* plain = struck.GetComponentInParent<IHurt>()) {
        plain->Hurt(damage, hit);
    }
    if (gun) {
        gun->OnHit();
    }
}

}  // namespace rg::game
