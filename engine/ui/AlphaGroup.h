#pragma once
// Fades and gates a whole branch of the interface: alphas multiply down the tree, and a group
// that is not interactable (or does not block the pointer) passes that on to everything below.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace rg {

class AlphaGroup : public Component {
    RG_COMPONENT(AlphaGroup)
  public:
    float alpha = 1.0f;          // 0..1
    bool interactable = true;    // false: buttons below ignore the pointer
    bool blocksRaycasts = true;  // false: the pointer passes through everything below

    /// Return the product of the alphas of the enabled groups on `object` and its ancestors.
    static float AlphaOf(const class GameObject& object);
    /// Return whether every enabled group on `object` and its ancestors is interactable.
    static bool InteractableOf(const GameObject& object);
    /// Return whether every enabled group on `object` and its ancestors blocks the pointer.
    static bool BlocksRaycastsOf(const GameObject& object);
};

}  // namespace rg
