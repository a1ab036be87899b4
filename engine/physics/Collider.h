#pragma once
// The base of every collider component. A collider gives its object a shape in the physics
// world while it is enabled on an active object. It is solid (bodies bounce off it, queries hit
// it) or a trigger (nothing bounces off it; it raises trigger-enter events and queries hit it
// when they ask for triggers). It sits on its object's layer. A collider below a Rigidbody (on
// the same object or a descendant) moves with that body; any other collider is static and
// follows its transform.
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Types.h"

class btCollisionShape;

namespace rg {

class Rigidbody;

class Collider : public Component {
  public:
    Collider();
    ~Collider() override;

    /// Return whether this collider is a trigger.
    bool isTrigger() const { return isTrigger_; }
    /// Make this collider a trigger or a solid one.
    void SetTrigger(bool trigger);
    /// Return the shape's offset from the object's origin, in local units.
    const Vec3& center() const { return center_; }
    /// Set the shape's offset from the object's origin, in local units.
    void SetCenter(const Vec3& center);
    /// Return the rigid body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;

    /// Build the Bullet shape for the object's world scale (`scale`, per axis).
    virtual std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const = 0;
    /// Return whether the shape can move with a dynamic body (triangle meshes cannot).
    virtual bool canBeDynamic() const { return true; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Tell the physics world the shape's parameters changed, so it rebuilds the shape.
    void ShapeChanged();

    Vec3 center_{0, 0, 0};
    bool isTrigger_ = false;
};

}  // namespace rg
