#pragma once
// A brick of a wall: it passes every hit on to the wall above it.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/contracts/IHurtObject.h"

namespace rg::game {

class Qiang;

class Zhuan : public Component, public IHurtObject {
    RG_COMPONENT(Zhuan)
  public:
    /// The wall this brick belongs to (the nearest one above it).
    Ref<Qiang> parent;

    /// Damage the wall as a whole.
    void Hurt(float value, RaycastHit hit) override;
    bool isDie() const override { return isDie_; }
    void SetIsDie(bool dead) override { isDie_ = dead; }
    Transform& view() override { return transform(); }

  protected:
    /// Find the wall and hold the brick in place until the wall collapses.
    void OnCreate() override;

  private:
    bool isDie_ = false;
};

}  // namespace rg::game
