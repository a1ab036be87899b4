/*
 * Ties a collider's enabled state and shape edits to the PhysicsWorld: enabling adds it, disabling
 * removes it, and an edit while live rebuilds it.
 */
#include "engine/physics/Collider.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace rg {

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::SetTrigger(bool trigger) {
    // A rebuild gives the collider a new sequence, so a trigger contact already in progress raises
    // its enter event again; skipping an unchanged flag avoids that.
    if (trigger != isTrigger_) {
        isTrigger_ = trigger;
        ShapeChanged();
    }
}

void Collider::SetCenter(const Vec3& center) {
    center_ = center;
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    PhysicsWorld* world = engine().GetSystem<PhysicsWorld>();
    return world && isActiveAndEnabled() ? world->BodyOf(*this) : nullptr;
}

void Collider::OnEnable() {
    PhysicsWorld::Of(engine()).AddCollider(*this);
}

void Collider::OnDisable() {
    // Unlike OnEnable, this does not create a world when there is none.
    if (PhysicsWorld* world = engine().GetSystem<PhysicsWorld>()) {
        world->RemoveCollider(*this);
    }
}

void Collider::ShapeChanged() {
    if (!isActiveAndEnabled()) {
        return;  // the shape is built when the collider goes live
    }
    if (PhysicsWorld* world = engine().GetSystem<PhysicsWorld>()) {
        world->RebuildCollider(*this);
    }
}

}  // namespace rg
