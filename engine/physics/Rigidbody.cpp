/*
 * Holds a body's mass, gravity, kinematic and freeze settings, and turns velocity, force and
 * torque calls into calls on a Bullet body. Enabling and disabling enter and remove the component
 * from PhysicsWorld, and setting changes reach the simulation through UpdateBodySettings. While
 * body_ is null, settings are only stored and velocities go to pending fields, which the getters
 * then read. Movement targets are likewise only recorded.
 */
#include "engine/physics/Rigidbody.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace rg {

RG_REGISTER_COMPONENT(Rigidbody, "Rigidbody") {
    t.Field("mass", &Rigidbody::mass_);
    t.Field("useGravity", &Rigidbody::useGravity_);
    t.Field("isKinematic", &Rigidbody::isKinematic_);
    t.Field("constraints", &Rigidbody::constraints_);
}

namespace {

btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

/// Return 1 on free axes and 0 on frozen ones.
Vec3 Factor(Freeze frozen, Freeze x, Freeze y, Freeze z) {
    // Freezing only Y gives (1, 0, 1), so multiplying a velocity of (3, 5, 2) by it leaves (3, 0,
    // 2).
    return {HasFreeze(frozen, x) ? 0.0f : 1.0f, HasFreeze(frozen, y) ? 0.0f : 1.0f,
            HasFreeze(frozen, z) ? 0.0f : 1.0f};
}

}  // namespace

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() {
    PhysicsWorld::Of(engine()).AddBody(*this);
}

void Rigidbody::OnDisable() {
    // Looks the world up rather than calling Of, which would add a new world just to remove a body
    // from it.
    if (PhysicsWorld* world = engine().GetSystem<PhysicsWorld>()) {
        world->RemoveBody(*this);
    }
}

void Rigidbody::ApplySettings() {
    if (!body_) {
        return;
    }
    if (PhysicsWorld* world = engine().GetSystem<PhysicsWorld>()) {
        world->UpdateBodySettings(*this);
    }
}

void Rigidbody::SetMass(float kilograms) {
    // Zero or less becomes 0.0001, because AddForce divides by mass_ and Bullet treats a mass of 0
    // as static.
    mass_ = std::max(kilograms, 1e-4f);
    ApplySettings();
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    ApplySettings();
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic != isKinematic_) {
        isKinematic_ = kinematic;
        ApplySettings();
    }
}

void Rigidbody::SetConstraints(Freeze frozen) {
    constraints_ = frozen;
    ApplySettings();
}

Vec3 Rigidbody::velocity() const {
    return body_ ? FromBt(body_->getLinearVelocity()) : pendingVelocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
    // Bullet scales forces and solver impulses by the axis factors, but not a velocity set
    // directly; freeze the axes here too.
    const Vec3 free = Factor(constraints_, Freeze::PositionX, Freeze::PositionY, Freeze::PositionZ);
    if (!body_) {
        pendingVelocity_ = v * free;
        return;
    }
    body_->setLinearVelocity(ToBt(v * free));
    // A sleeping body is not moved by the simulation, so it has to be woken for the new velocity
    // to show.
    body_->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    return body_ ? FromBt(body_->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    const Vec3 free = Factor(constraints_, Freeze::RotationX, Freeze::RotationY, Freeze::RotationZ);
    if (!body_) {
        pendingAngularVelocity_ = w * free;
        return;
    }
    body_->setAngularVelocity(ToBt(w * free));
    body_->activate(true);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (isKinematic_) {
        return;  // kinematic bodies move only by their transform
    }
    switch (mode) {
        case ForceMode::Force:
            // Forces act over a physics step, so without a live body they are dropped, not saved.
            if (body_) {
                body_->applyCentralForce(ToBt(force));
                body_->activate(true);
            }
            break;
        case ForceMode::Acceleration:
            if (body_) {
                // Multiplying by mass cancels Bullet's division: an acceleration of 3 on mass 2
                // applies a force of 6.
                body_->applyCentralForce(ToBt(force * mass_));
                body_->activate(true);
            }
            break;
        case ForceMode::Impulse:
            // Going through SetVelocity keeps frozen axes at zero and also works before the body
            // is live. An impulse of 10 on mass 2 adds 5 to the velocity.
            SetVelocity(velocity() + force / mass_);
            break;
        case ForceMode::VelocityChange:
            SetVelocity(velocity() + force);
            break;
    }
}

void Rigidbody::AddRelativeTorque(const Vec3& torque, ForceMode mode) {
    if (isKinematic_) {
        return;
    }
    const Vec3 world = transform().TransformDirection(torque);
    switch (mode) {
        case ForceMode::Force:
            if (body_) {
                body_->applyTorque(ToBt(world));
                body_->activate(true);
            }
            break;
        case ForceMode::Acceleration:
            if (body_) {
                // Torque = inertia * angular acceleration, in the body's principal frame.
                const btVector3 local = ToBt(torque) * body_->getLocalInertia();
                // Inertia is stored per local axis, so scaling must come before the rotation into
                // world space. With inertia (1, 2, 4), a torque of (0, 3, 0) becomes (0, 6, 0) and
                // is then rotated.
                body_->applyTorque(body_->getWorldTransform().getBasis() * local);
                body_->activate(true);
            }
            break;
        case ForceMode::Impulse:
            if (body_) {
                body_->applyTorqueImpulse(ToBt(world));
                body_->activate(true);
            }
            break;
        case ForceMode::VelocityChange:
            SetAngularVelocity(angularVelocity() + world);
            break;
    }
}

void Rigidbody::MovePosition(const Vec3& position) {
    // The flag marks that a target is set, since any position, even the origin, is a valid one. A
    // second call replaces the first target.
    hasMovePosition_ = true;
    movePosition_ = position;
}

void Rigidbody::MoveRotation(const Quat& rotation) {
    hasMoveRotation_ = true;
    moveRotation_ = rotation;
}

}  // namespace rg
