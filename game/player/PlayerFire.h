#pragma once
// Fire control: turns the press, hold and release on the battle HUD into the hold phases of the
// gun in hand, behind the fire gate. The gate is closed while any reason is in the set or while
// the battle flow closed it through limitFire; closing it during a hold releases the hold first.
#include <set>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace rg::game {

class GunBase;

class PlayerFire : public Component {
    RG_COMPONENT(PlayerFire)

  public:
    /// Why the gate is held closed.
    enum class LimitReason {
        Load = 0,        ///< the gun in hand is reloading
        ChangeNode = 1,  ///< the rig is travelling between nodes
    };

    /// The gun in hand (owned by the rig's PlayerWeapon); set by ChangeWeapon.
    GunBase* currentGun = nullptr;
    /// Reasons that hold the gate closed.
    std::set<LimitReason> limitReason;
    /// A hold is in progress.
    bool isHold = false;
    /// The final shot of the level has been fired.
    bool fireLastBullet = false;

    /// Return whether the gate is closed.
    bool limitFire() const { return m_limitFire; }
    /// Close or open the gate; closing it during a hold releases the hold first. The reasons are
    /// left as they are.
    void SetLimitFire(bool limit);
    /// Add a reason; a hold in progress is released (while the gate is still open), then the
    /// gate closes.
    void AddLimit(LimitReason reason);
    /// Remove a reason; the gate opens once no reason is left, else keeps its state.
    void RemoveLimit(LimitReason reason);

    /// A press: with the gate open, the gun starts its hold.
    void StartHold();
    /// One frame of hold: with the gate open and a hold in progress, the gun's hold step.
    void OnHold();
    /// A release: ends the hold, or at a started end node fires the final shot once.
    void OnCancelHold();

  protected:
    void OnFrame() override;

  private:
    bool m_limitFire = false;
};

}  // namespace rg::game
