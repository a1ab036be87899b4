/*
 * Finds a shot's hits with rays instead of contacts: one look of fixed length before the first
 * frame, then one ray per physics step as long as that step's travel. Both go through Sweep, which
 * moves the bullet to the struck point before OnHit runs, so whatever OnHit sets off happens at
 * the impact.
 */
#include "game/weapons/BulletBase.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/contracts/IExplore.h"
#include "game/core/Config.h"
#include "game/weapons/RigLinks.h"

namespace rg::game {

RG_REGISTER_COMPONENT(BulletBase, "BulletBase") {}

void BulletBase::OnFirstFrame() {
    rigidbody = Ref<Rigidbody>(gameObject().GetComponent<Rigidbody>());
    OnHit(Judge(kFirstLook));
}

void BulletBase::OnPhysicsStep() {
    OnHit(Judge());
}

RaycastHit BulletBase::Sweep(const Vec3& direction, float length) {
    // A bullet at rest has no direction to normalize; it gets an empty hit, which OnHit ignores.
    if (length <= 0 || glm::length(direction) <= 0) {
        return {};
    }
    RaycastHit hit =
        PhysicsWorld::Of(engine()).Raycast(transform().position(), glm::normalize(direction),
                                           length, QueryFilter{.layerMask = Config::HurtMask});
    if (hit) {
        transform().SetPosition(hit.point);
    }
    return hit;
}

RaycastHit BulletBase::Judge(float length) {
    return Sweep(transform().forward(), length);
}

RaycastHit BulletBase::Judge() {
    const Rigidbody* body = rigidbody.get();
    if (!body) {
        return {};
    }
    const float step = static_cast<float>(engine().time().fixedDeltaTime);
    // At 50 units per second and a 0.02 s step the ray is 1 unit long. Gravity only turns the ray;
    // its length comes from the velocity alone.
    const Vec3 v = body->velocity();
    Vec3 d = v;
    if (body->useGravity()) {
        d += PhysicsWorld::kGravity * step;
    }
    return Sweep(d, glm::length(v) * step);
}

void BulletBase::OnHit(const RaycastHit& hit) {
    if (!hit) {
        return;
    }
    if (auto* explosive = gameObject().GetComponent<IExplore>()) {
        explosive->Explore();
    }
}

GunBase* BulletBase::GunInHand() {
    IGunRig* rig = RigLinks::RigOf(Engine::Current());
    return rig ? rig->gunInHand() : nullptr;
}

}  // namespace rg::game
