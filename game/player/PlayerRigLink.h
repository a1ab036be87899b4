#pragma once
// The player rig as the battle flow drives it, and the links the rig needs back from the game:
// the frame event of GamePlay, the player data's weapons and the battle controller.
#include "game/battle/BattleLinks.h"

namespace rg {
class Engine;
}  // namespace rg

namespace rg::game {

/// Put the rig's links to the game on `engine`: GamePlay's frame event, the weapon data of
/// PlayerDataManager, and the battle controller's end node, time scale, level end and loss.
/// The HUD's hurt flash (`onHurt`) is left for the battle HUD to set.
void InstallRigLinks(Engine& engine);

/// Player.Instance behind the battle flow's rig interface.
class PlayerRigLink : public Battle::IPlayerRig {
  public:
    /// Check the weapon data, then create "Player/Player" under `holder` unless a rig exists.
    Transform& EnsureCreated(Transform& holder) override;
    Transform* root() override;
    bool isDie() const override;
    void ResetHp() override;
    void Reset() override;
    void SetLimitMove(bool limit) override;
    void SetLimitFire(bool limit) override;
    void SetChangeNodeLimit(bool on) override;
    void SetFireLastBullet(bool value) override;
    /// Put the rifle in hand and cancel its hold at once.
    void TakeRifle() override;
    void SetStartRotation() override;
    void HideGun() override;
};

}  // namespace rg::game
