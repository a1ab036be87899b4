#pragma once
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace rg::game {

/// Destroys its own object a while after its first frame (bullets, effects).
class DestroyAfterTimeParticle : public Component {
    RG_COMPONENT(DestroyAfterTimeParticle)

  public:
    /// Seconds of game time from the first frame to the destruction.
    float timeToDestroy = 0.8f;

  protected:
    void OnFirstFrame() override;
};

}  // namespace rg::game
