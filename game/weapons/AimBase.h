#pragma once
// A weapon's aim controller: a plain object from the weapon data that owns the on-screen
// crosshair ("Aim/Aim_" + weapon name under "AimContent") and reacts to the hold phases.
#include <functional>
#include <memory>
#include <string>

#include "engine/content/JsonDocument.h"
#include "engine/core/Handle.h"
#include "game/contracts/WeaponType.h"
#include "game/weapons/GunAimView.h"
#include "game/weapons/IGun.h"
#include "game/weapons/IGunAim.h"
#include "game/weapons/IViewLoad.h"

namespace rg::game {

class AimBase : public IGunAim, public IViewLoad {
  public:
    /// Name of the scene object the crosshairs are placed under.
    static constexpr const char* kAimContent = "AimContent";

    /// The crosshair, empty until loaded.
    Ref<GunAimView> gunAimView;
    /// The gun that uses this aim (set when the gun loads its model).
    IGun* owner = nullptr;

    /// Create the crosshair "Aim/Aim_" + weapon name under the "AimContent" object, centred.
    void LoadView() final;
    /// Destroy the crosshair if it exists.
    void Dispose() final;

    /// Return the weapon this aim belongs to.
    virtual WeaponType weaponType() const = 0;
    /// Read the aim's tuning from the weapon data (the "fields" object of its entry).
    virtual void ReadFields(const Json& /*fields*/) {}

    virtual void Reset() {}
    /// Every frame while shown: the crosshair's own update.
    virtual void OnUpdate();
    void OnFire() override {}
    /// Hide or show the crosshair.
    virtual void Hide();
    virtual void Show();
    virtual void OnStartHold() {}
    virtual void CancelHoldImmediately() {}
    virtual void OnHold() {}
    virtual void OnCancelHold() {}

    using Factory = std::function<std::unique_ptr<AimBase>()>;
    /// Make an aim kind known by name (each aim's .cpp registers itself).
    static bool RegisterKind(std::string name, Factory factory);
    /// Build the aim a weapon-data entry describes: {"type": kind name, "fields": {...}}.
    /// Throws std::runtime_error naming the kind when it is unknown.
    static std::unique_ptr<AimBase> Create(const Json& entry);
};

}  // namespace rg::game
