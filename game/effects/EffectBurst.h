#pragma once
// A short-lived effect made of its child meshes: each child flies out from the object's origin
// within a cone around the object's forward, scales from its own size towards `endScale` times
// it, and the whole object is destroyed after `lifetime`. Muzzle flashes (speed 0), hit sparks,
// dust puffs and blood. Runs on scaled time, so slow motion slows it too.
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Types.h"

namespace rg::game {

class EffectBurst : public Component {
    RG_COMPONENT(EffectBurst)
  public:
    float lifetime = 0.25f;  ///< seconds of game time
    float speed = 4.0f;      ///< fastest start speed of a child, metres per second
    float spread = 60.0f;    ///< widest angle from forward, degrees
    float gravity = 0.0f;    ///< downward pull, metres per second squared
    float drag = 3.0f;       ///< share of speed lost per second
    float endScale = 0.0f;   ///< size at the end, as a factor of the start size
    bool spin = false;       ///< turn about forward at random at the start (flash variety)

  protected:
    void OnFirstFrame() override;
    void OnFrame() override;

  private:
    struct Piece {
        ObjectRef object;
        Vec3 velocity{0};
        Vec3 scale{1};
    };
    std::vector<Piece> pieces_;
    float age_ = 0;
};

}  // namespace rg::game
