#pragma once
// A soft round shadow on the ground under its object: a flat dark disc that follows the object,
// lies on whatever ground is below it (a flying helicopter's shadow stays on the floor) and
// shrinks and fades with height. Add it to any unit, vehicle or prop template. Once the object's
// ragdoll goes limp the disc follows the body's root bone instead, hides while the body sinks
// below the ground it lay on, and is removed with the object.
#include <cstdint>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Types.h"

namespace rg {
class Ragdoll;
}

namespace rg::game {

class BlobShadow : public Component {
    RG_COMPONENT(BlobShadow)
  public:
    /// Radius of the disc on the ground right under the object, metres.
    float radius = 0.6f;
    /// No shadow once the ground is farther below than this, metres.
    float maxHeight = 40.0f;
    /// Return the disc's object, or null before the first frame and when no ground is below.
    GameObject* disc() const;
    /// Return the point the disc lies under: the object, or its limp body's root bone.
    Vec3 followedPoint() const;

  protected:
    void OnFirstFrame() override;
    void OnAfterFrame() override;
    void OnDisable() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    /// Look the ground up under the object and lay the disc on it.
    void Place();
    /// Return whether the ground last looked up still serves the object at `at`.
    bool GroundStillHolds(const Vec3& at) const;
    /// Slide the disc under the object at `at`, on the ground last looked up.
    void Follow(const Vec3& at);
    void Fit(GameObject& disc, const Vec3& from, const Vec3& ground) const;
    ObjectRef disc_;
    Ref<Ragdoll> ragdoll_;
    Vec3 placedFrom_{1e9f};
    Vec3 lookedUpFrom_{1e9f};
    Ref<Collider> ground_;
    uint64_t groundVersion_ = 0;
    float groundHeight_ = 0;
};

}  // namespace rg::game
