#pragma once
// What the units and their registry ask of the parts of the game around them: the battle flow
// (current node, containers, level scaling, the win), the player (alive, gun, hit points), the
// windows (kill tips, coin counters, threat marks) and the sound effects. The game wires the real
// classes in through one object set on BattleAIController; a test wires a small stand-in.
#include <optional>
#include <vector>

#include "engine/math/Types.h"
#include "game/contracts/AIType.h"
#include "game/contracts/GameData.h"
#include "game/contracts/HitKind.h"
#include "game/contracts/HurtType.h"

namespace rg {
class Component;
class GameObject;
class Transform;
}  // namespace rg

namespace rg::game {

class Limit;

/// One spawner of the level, as the registry runs it.
struct AISpawnOrder {
    int nodeIndex = 0;                        ///< the node whose fight it belongs to
    float delay = 0;                          ///< seconds of game time before its units appear
    int aiCount = 0;                          ///< units created at once
    AIType aiType = AIType::AI;               ///< the template "AI/" + type name
    GameData::AIMovePathData aiMovePathData;  ///< the path every unit of it walks
};

/// Where a flying coin goes: the battle HUD while it shows, else the result window.
struct CoinWindows {
    Transform* playUI = nullptr;  ///< the battle HUD's root, or null
    bool playUIShown = false;     ///< whether the HUD is active and enabled
    Vec3 playCounter{0};          ///< world position of the HUD's coin counter
    Transform* winUI = nullptr;   ///< the result window's root, or null
    Vec3 winCounter{0};           ///< world position of the result window's coin counter
};

class IAIBattle {
  public:
    virtual ~IAIBattle() = default;

    // The battle flow.
    /// Return the index of the node the player is at or travelling to.
    virtual int nodeIndex() const = 0;
    /// Return the transform of that node, or null.
    virtual Transform* currentNode() const = 0;
    /// Return the container every unit is created under, or null (scene root).
    virtual Transform* aiContent() const = 0;
    /// Return the level's content root, or null (scene root).
    virtual Transform* levelContent() const = 0;
    /// Return `pre` scaled by the level: trunc(pre * (1 + 0.1 * (level id - 100000))).
    virtual int GetCurrentLevelHp(int pre) const = 0;
    /// Return the level's spawners in scene order, car spawners included.
    virtual std::vector<AISpawnOrder> spawners() const = 0;
    /// Return the persistent component the spawn routines run on.
    virtual Component& routineHost() = 0;
    /// The node is cleared: move on to the next node or end the level.
    virtual void Win() = 0;
    /// Return the defended target of the current node, or null while travelling.
    virtual Limit* limit() const = 0;
    /// Set off the explosive `unit` carries among its children, when it carries one.
    virtual void SetOffCarriedExplosive(GameObject& unit) = 0;

    // The player.
    /// Return whether the player is dead.
    virtual bool playerIsDie() const = 0;
    /// Return the die force of the gun in the player's hand, or nothing without one.
    virtual std::optional<float> currentGunDieForce() const = 0;
    /// Change the player's hit points by `delta` (negative for a loss).
    virtual void ChangePlayerHp(int delta) = 0;
    /// Return where the player rig stands, or nothing before it exists.
    virtual std::optional<Vec3> playerPosition() const = 0;
    /// Shake the player rig's camera by `strength` (nothing before the rig exists).
    virtual void ShakeCamera(float strength) = 0;
    /// Show the hit feedback of the gun in the player's hand (nothing without one).
    virtual void GunHitFeedback() = 0;

    // Windows and sound.
    /// Count a kill of an enemy in the HUD's kill tips.
    virtual void AddKillCount(HurtType hurtType) = 0;
    /// Return the windows a coin can fly to.
    virtual CoinWindows coinWindows() const = 0;
    /// Mark on the battle HUD that `attacker` just struck the defended target, so the player
    /// sees where the hit came from.
    virtual void ReportAttack(const Component& attacker) = 0;
    /// Mark the crosshair with what a hit on an enemy did.
    virtual void ReportHit(HitKind kind) = 0;
    /// Return where a world point shows as a local point of the battle HUD's rectangle.
    virtual Vec2 WorldToHudPoint(const Vec3& world) const = 0;
    /// Add coins to the player's balance.
    virtual void AddCoins(int coins) = 0;
    /// Play the sound effect of a pig turning into a coin.
    virtual void PlayGoldSound() = 0;
};

}  // namespace rg::game
