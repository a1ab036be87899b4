#pragma once
// A soft round shadow on the ground under its object: a flat dark disc that follows the object,
// lies on whatever ground is below it (a flying helicopter's shadow stays on the floor) and
// shrinks and fades with height. Add it to any unit, vehicle or prop template. Once the object's
// ragdoll goes limp the disc follows the body's root bone instead, hides while the body sinks
// below the ground it lay on, and is removed with the object.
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
    void Place();
    ObjectRef disc_;
    Ref<Ragdoll> ragdoll_;
    Vec3 placedFrom_{1e9f};
    float groundY_ = -1e9f;
};

}  // namespace rg::game
