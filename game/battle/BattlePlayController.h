#pragma once
// Puts the player rig at the nodes of a level: creates it once, carries it to the next node with
// a short timed sequence (optionally after a slow-motion moment), and at every stopping node
// places the defended target ahead of the player and lines up the friendly pigs before it.
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/math/Types.h"
#include "engine/tween/Sequence.h"
#include "game/ai/Limit.h"
#include "game/core/IBattle.h"
#include "game/core/Singleton.h"

namespace rg::game::Battle {

/// Where friendly unit `k` stands: rows of four, 2 units apart across and 1.5 deep, the first
/// row 1.5 units before the target on the player's side.
Vec3 FriendSlot(int k, const Vec3& targetPosition, const Vec3& targetForward,
                const Vec3& targetRight);

class BattlePlayController : public WF::Singleton<BattlePlayController>, public IBattle {
  public:
    /// Seconds of real time the slow-motion moment lasts when a fighting node is left.
    static constexpr double kSlowMotionSeconds = 2.0;
    /// The time scale the slow motion eases toward.
    static constexpr float kSlowMotionScale = 0.1f;
    /// Seconds of each turn of the rig.
    static constexpr double kTurnSeconds = 0.3;
    /// Seconds per unit of travel (16 units per second).
    static constexpr double kSecondsPerUnit = 0.0625;

    /// The defended target of the current node, read by the units that attack it; empty while
    /// travelling.
    Ref<Limit> limit;
    /// The defended target's scene object, empty while travelling.
    ObjectRef currentLimit;

    /// Create the rig on first use, put it at the current node, place target and pigs.
    void InitBattle() override;
    /// Travel to the current node of the battle controller (awaited by the travel routines).
    Routine MoveToNext(bool haveTimeScale);
    /// Create the defended target for the current node.
    void CreateLimit();
    /// Replace the friendly pigs for the current node.
    void CreateFriend();

  private:
    Sequence sequence_;
    uint64_t travels_ = 0;  // tells a travel whether a newer one replaced it
};

}  // namespace rg::game::Battle
