#pragma once
// On a gun model: the muzzle point and the gun that owns the model.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace rg::game {

class GunBase;

class GunView : public Component {
    RG_COMPONENT(GunView)

  public:
    /// The muzzle: bullets start at its position; its forward is the default shot direction.
    ObjectRef qiangkou;
    /// The gun that loaded this model (set by the gun; it outlives the model).
    GunBase* owner = nullptr;

    /// Return the muzzle's transform, or this object's when the muzzle is unset.
    Transform& muzzle() const;
};

}  // namespace rg::game
