#pragma once
// What the battle flow asks of the parts of the game it drives but does not own: the player rig,
// the windows, the AI registry, a few world services (templates, the floor ray, the camera) and
// the entry of a level (which lives above the flow: it reads the record, then starts the battle).
// The real classes plug in here, so the flow is written once against the operations it needs.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Types.h"
#include "game/contracts/WinName.h"

namespace rg {
class GameObject;
class Transform;
}  // namespace rg

namespace rg::game::Battle {

/// The player rig: Player.Instance with its view, fire control and weapons.
class IPlayerRig {
  public:
    virtual ~IPlayerRig() = default;
    /// Create the rig from "Player/Player" under `holder` unless it exists; return its root.
    virtual Transform& EnsureCreated(Transform& holder) = 0;
    /// Return the rig's root, or null before it exists.
    virtual Transform* root() = 0;
    /// Return whether the player is dead.
    virtual bool isDie() const = 0;
    /// Set health back to its start value (10).
    virtual void ResetHp() = 0;
    /// Reset the rig for a fight (guns reset, not dead).
    virtual void Reset() = 0;
    /// Lock or unlock the view drag.
    virtual void SetLimitMove(bool limit) = 0;
    /// Lock or unlock the fire (a hold in progress is released first).
    virtual void SetLimitFire(bool limit) = 0;
    /// Add or remove the node-change reason of the fire gate.
    virtual void SetChangeNodeLimit(bool on) = 0;
    /// Allow or forbid the final shot.
    virtual void SetFireLastBullet(bool allow) = 0;
    /// Put the rifle in hand and cancel its hold at once.
    virtual void TakeRifle() = 0;
    /// Make the rig's current rotation the view's rest rotation.
    virtual void SetStartRotation() = 0;
    /// Hide the gun in hand.
    virtual void HideGun() = 0;
};

/// The window manager and the battle HUD.
class IWindows {
  public:
    virtual ~IWindows() = default;
    /// Open window `name`.
    virtual void Open(UI::WinName name) = 0;
    /// Tell the battle HUD the fight of a level starts.
    virtual void ToLevelStart() = 0;
    /// Tell the battle HUD the end node is reached.
    virtual void ToLevelEnd() = 0;
};

/// The AI registry (BattleAIController) and the friendly pigs in its list.
class IAIRegistry {
  public:
    virtual ~IAIRegistry() = default;
    /// Empty the unit list.
    virtual void ClearAI() = 0;
    /// Start the current node's spawners.
    virtual void InitBattle() = 0;
    /// Start the units' behaviour.
    virtual void AIStart() = 0;
    /// Turn every friendly pig into a coin.
    virtual void RemoveAllPig() = 0;
    /// Destroy every friendly unit of the list, last to first.
    virtual void DestroyFriends() = 0;
    /// Create one pig (added to the list, stamped with the current node).
    virtual void CreatePig() = 0;
    /// Return the transforms of the friendly units that are not dead, in list order.
    virtual std::vector<Transform*> LiveFriends() = 0;
    /// Switch every live friendly unit to the win behaviour.
    virtual void SwitchFriendsToWin() = 0;
};

/// World services: templates, the floor ray and the cameras.
class IWorld {
  public:
    virtual ~IWorld() = default;
    /// Create the template at `path` under `parent`.
    virtual GameObject& Instantiate(const std::string& path, Transform* parent) = 0;
    /// Cast a ray; return the nearest hit point on `mask` within `maxDistance`, or nothing.
    virtual std::optional<Vec3> Raycast(const Vec3& origin, const Vec3& direction,
                                        float maxDistance, uint32_t mask) = 0;
    /// Copy the main camera's object with a drawing depth one above it; the copy stands where
    /// the main camera stands and has no parent.
    virtual GameObject& CloneMainCamera() = 0;
    /// Enable the animation controller on `object`.
    virtual void EnableAnimator(GameObject& object) = 0;
};

/// The parts the battle flow drives. Every one must be set before a level is entered.
struct BattleLinks {
    std::shared_ptr<IPlayerRig> player;
    std::shared_ptr<IWindows> windows;
    std::shared_ptr<IAIRegistry> ai;
    std::shared_ptr<IWorld> world;
    /// Enter level `id` (LevelController::EnterLevel): the game's start, a restart, the next level.
    std::function<void(int)> enterLevel;
};

}  // namespace rg::game::Battle
