#pragma once
// The typed layer of the gun core: a gun with its aim controller of kind Aim. It forwards the
// hold phases to the aim, loads the model "Weapon/" + name and the crosshair, subscribes its
// frame step to the shared per-frame event while shown, and fires the final shot of a level.
#include <memory>
#include <stdexcept>
#include <string>

#include "game/weapons/AimBase.h"
#include "game/weapons/GunBase.h"

namespace rg::game {

template <typename Aim>
class GunBaseT : public GunBase {
  public:
    ~GunBaseT() override { UnsubscribeFrameStep(); }
    GunBaseT() = default;
    GunBaseT(const GunBaseT&) = delete;
    GunBaseT& operator=(const GunBaseT&) = delete;

    /// The weapon's aim controller, built from its weapon-data entry.
    std::unique_ptr<Aim> aim;

    /// Read the tuning and build the aim; throws when the player data has no entry for this
    /// weapon or its aim is of another kind.
    void Init() override {
        gunInfo = LookUpSource(Type());
        std::unique_ptr<AimBase> made = AimBase::Create(gunInfo.gunItemData.aimBase);
        auto* typed = dynamic_cast<Aim*>(made.get());
        if (!typed) {
            throw std::runtime_error("the weapon data gives " +
                                     std::string(WeaponTypeName(Type())) +
                                     " an aim of another kind");
        }
        made.release();
        aim.reset(typed);
        ApplyTuning();
    }

    void Reset() override {
        StopReloadTimer();
        SetIsOnReload(false);
        currentBulletCount.Set(bulletCount());
        reloadRemainTime.Set(0);
    }

    void LoadView() override {
        GunView& model = LoadModel();
        aim->LoadView();
        aim->owner = this;
        view = Ref<GunView>(&model);
        model.owner = this;
        SubscribeFrameStep();
    }

    /// Every frame while shown, on the shared per-frame event.
    virtual void OnFrameStep() { aim->OnUpdate(); }

    void Hide() override {
        GunBase::Hide();
        aim->Hide();
        UnsubscribeFrameStep();
    }
    void Show() override {
        GunBase::Show();
        aim->Show();
        SubscribeFrameStep();
    }

    void OnStartHold() override { aim->OnStartHold(); }
    void CancelHold() override { aim->OnCancelHold(); }
    void CancelHoldImmediately() override { aim->CancelHoldImmediately(); }
    void OnHit() override {
        if (GunAimView* crosshair = aim->gunAimView.get()) {
            crosshair->OnHit();
        }
    }
    void Dispose() override { aim->Dispose(); }

    void FireSlowBullet() override {
        if (GunAimView* crosshair = aim->gunAimView.get()) {
            crosshair->gameObject().SetActive(false);
        }
        FireSlowBulletFromMuzzle();
    }

  protected:
    /// Called once the aim exists: damage, magazine and the rest from the player data, and the
    /// upgrade subscription.
    void ApplyTuning() {
        gunItemData = gunInfo.gunItemData;
        ReadLevelTuning();
        SetReloadTime(gunItemData.reloadTime);
        bulletTemplate = gunItemData.bulletTemplate;
        SetDieForce(gunItemData.dieForce);
        currentBulletCount.Set(bulletCount());
        if (gunInfo.onUpgradeGun) {
            gunInfo.onUpgradeGun->Add(static_cast<GunBase*>(this), &GunBase::OnUpgradeGun);
        }
    }

    /// Subscribe the frame step to the shared per-frame event (once, however often called).
    void SubscribeFrameStep() {
        if (Multicast<>* update = FrameEvent()) {
            update->Remove(this, &GunBaseT::FrameStep);
            update->Add(this, &GunBaseT::FrameStep);
        }
    }
    /// Take the frame step off the shared per-frame event.
    void UnsubscribeFrameStep() {
        if (Multicast<>* update = FrameEvent()) {
            update->Remove(this, &GunBaseT::FrameStep);
        }
    }

  private:
    // The event holds a non-virtual entry point, so subscribe and unsubscribe always match.
    void FrameStep() { OnFrameStep(); }
};

}  // namespace rg::game
