#pragma once
// The battle flow's hold on the player rig: Player.Instance with its view, fire control and
// weapons, and the links through which the rig reaches back into the flow.
#include "game/contracts/BattleLinks.h"

namespace rg {
class Engine;
}

namespace rg::game::Battle {

/// The rig of "Player/Player" as the battle flow drives it.
class PlayerRig : public IPlayerRig {
  public:
    /// Resource path of the rig's template.
    static constexpr const char* kTemplate = "Player/Player";

    /// Drive the rig of `engine` (which must hold a resource service to create it).
    explicit PlayerRig(Engine& engine) : engine_(engine) {}

    Transform& EnsureCreated(Transform& holder) override;
    Transform* root() override;
    bool isDie() const override;
    void ResetHp() override;
    void Reset() override;
    void SetLimitMove(bool limit) override;
    void SetLimitFire(bool limit) override;
    void SetChangeNodeLimit(bool on) override;
    void SetFireLastBullet(bool allow) override;
    void TakeRifle() override;
    void SetStartRotation() override;
    void HideGun() override;

  private:
    Engine& engine_;
};

/// Point the rig's links at the game flow: the frame event, the player's weapon data, the end
/// node, the time scale, the level end and the loss. The player data must be loaded first.
void InstallRigLinks(Engine& engine);

}  // namespace rg::game::Battle
