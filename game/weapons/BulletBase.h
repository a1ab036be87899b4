#pragma once
// Every shot of the player is a flying object. A bullet never hits by physical contact: before
// its first frame it looks 10 units ahead, and every physics step it casts a ray over the path
// it travels in that step (bent by gravity when the body uses it) against the hurt mask; on a
// hit it jumps to the hit point and handles the hit. The body keeps moving; the bullet's
// template decides when it goes.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

namespace rg::game {

class GunBase;

class BulletBase : public Component {
    RG_COMPONENT(BulletBase)

  public:
    /// Look-ahead of the first-frame step, units.
    static constexpr float kFirstLook = 10;

    /// The bullet's own rigid body (found before the first frame).
    Ref<Rigidbody> rigidbody;

    /// Handle one hit; the base sets off an explosive on the bullet itself, nothing else.
    virtual void OnHit(const RaycastHit& hit);
    /// Sweep `length` units along the bullet's forward; on a hit move there and return it.
    virtual RaycastHit Judge(float length);
    /// Sweep this step's travel along the motion; on a hit move there and return it.
    virtual RaycastHit Judge();

  protected:
    void OnFirstFrame() override;
    void OnPhysicsStep() override;

    /// Return the gun in the player's hand, or null.
    static GunBase* GunInHand();
    /// Cast from the bullet along unit `direction` for `length` units; move to a hit.
    RaycastHit Sweep(const Vec3& direction, float length);
};

}  // namespace rg::game
