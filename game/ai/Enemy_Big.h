#pragma once
// A big soldier: it falls limp at death without a push.
#include "game/ai/AIHuman.h"

namespace rg::game {

class Enemy_Big : public AIHuman {
    RG_COMPONENT(Enemy_Big)
  public:
    /// No death push.
    void RagdollDie(const Vec3& /*dir*/) override {}
};

}  // namespace rg::game
