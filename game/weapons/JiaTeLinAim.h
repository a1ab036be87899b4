#pragma once
// The Gatling's aim: each shot opens the crosshair, punches the field of view to 58 and back,
// and kicks the view by the next entry of a recoil table, spread over 0.1 s and never taken
// back.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/math/Types.h"
#include "engine/tween/TweenHandle.h"
#include "game/effects/LerpTools.h"
#include "game/weapons/AimBase.h"

namespace rg::game {

class JiaTeLinAimView;

class JiaTeLinAim : public AimBase {
  public:
    /// Field of view a shot snaps to, degrees.
    static constexpr float kKickFieldOfView = 58;
    /// Field of view at rest, degrees.
    static constexpr float kIdleFieldOfView = 60;
    /// Seconds of the field-of-view return and of one recoil kick.
    static constexpr float kKickSeconds = 0.1f;

    /// The recoil table: view offset of one shot, degrees (x pitch, y yaw, z roll).
    std::vector<Vec3> offsets;
    /// Entry of `offsets` used by the running kick.
    int index = 0;
    /// The running recoil timer, or empty.
    Ref<LerpTools> disposable;
    /// The running field-of-view tween.
    TweenRef tweener;

    ~JiaTeLinAim() override;

    WeaponType weaponType() const override { return WeaponType::JiaTeLin; }
    /// Read "offsets" (a list of [x, y, z] degrees); throws naming the entry when malformed.
    void ReadFields(const Json& fields) override;
    /// Restart the recoil table at its first entry.
    void Reset() override { index = 0; }
    void OnFire() override;

  private:
    JiaTeLinAimView* Crosshair() const;
};

}  // namespace rg::game
