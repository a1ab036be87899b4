#pragma once
// A soldier lying in wait: it stands up (1 s) before its hits begin.
#include "game/ai/AIHuman.h"

namespace rg::game {

class Enemy_Pa : public AIHuman {
    RG_COMPONENT(Enemy_Pa)
  public:
    /// Seconds of game time the stand-up takes before the attack starts.
    static constexpr double kStandUpSeconds = 1;

    /// Face `point`, stop, play "StandUp"; 1 s later play "Attack" and start the hits.
    void Attack(const Vec3& point, IHurtObject* obj) override;
};

}  // namespace rg::game
