#pragma once
// What the units need of the rest of the game, read from the battle controllers, the game host,
// the player rig, the player data and the sound effects. The windows' side (kill tips, the coin
// counters on screen) is left to the class that wires the windows in.
#include "game/contracts/IAIBattle.h"

namespace rg::game {

class GameAIBattle : public IAIBattle {
  public:
    int nodeIndex() const final;
    Transform* currentNode() const final;
    Transform* aiContent() const final;
    Transform* levelContent() const final;
    int GetCurrentLevelHp(int pre) const final;
    /// The current level's spawner markers, car spawners included, in scene order.
    std::vector<AISpawnOrder> spawners() const final;
    /// The game host of the start scene.
    Component& routineHost() final;
    void Win() final;
    /// The Limit on the placement controller's current target object.
    Limit* limit() const final;
    /// The first ExplosionGoods among the unit's children.
    void SetOffCarriedExplosive(GameObject& unit) final;
    void PlayGoldSound() final;

    /// Whether the player rig is dead (false before it exists).
    bool playerIsDie() const final;
    /// The die force of the gun in the player's hand.
    std::optional<float> currentGunDieForce() const final;
    void ChangePlayerHp(int delta) final;
    /// The player rig's camera shake.
    void ShakeCamera(float strength) final;
    /// The hit feedback of the player fire control's current gun.
    void GunHitFeedback() final;
    /// The player rig's world position.
    std::optional<Vec3> playerPosition() const final;
    /// Add to the player's coin balance.
    void AddCoins(int coins) final;
};

}  // namespace rg::game
