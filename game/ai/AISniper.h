#pragma once
// A sniper: a soldier with the parts its aim and shot tasks turn and draw.
#include "engine/core/Handle.h"
#include "game/ai/AIHuman.h"

namespace rg {
class LineRenderer;
}

namespace rg::game {

class AISniper : public AIHuman {
    RG_COMPONENT(AISniper)
  public:
    /// The muzzle; its object carries the aim line and shows only while aiming.
    ObjectRef QiangKou;
    /// The two-point aim line.
    Ref<LineRenderer> lineRenderer;
    /// The upper body, turned to aim.
    ObjectRef spine;
    /// The gun, origin of the aim direction.
    ObjectRef weapon;
};

}  // namespace rg::game
