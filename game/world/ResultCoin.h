#pragma once
// A coin target: one hit breaks it into pieces that fly apart, and its collider goes off.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/contracts/IHurtObject.h"

namespace rg::game {

class ResultCoin : public Component, public IHurtObject {
    RG_COMPONENT(ResultCoin)
  public:
    /// Speed factor of the pieces' push, per meter of (1 - distance).
    static constexpr float kPushFactor = 20;

    /// The broken model: pieces with rigid bodies, hidden at first.
    ObjectRef BrokenObj;
    /// The whole model.
    ObjectRef UnBrokenObj;

    /// Break: swap the models, push the pieces, switch the collider off.
    void Hurt(float value, RaycastHit hit) override;
    bool isDie() const override { return isDie_; }
    void SetIsDie(bool dead) override { isDie_ = dead; }
    Transform& view() override { return transform(); }

  private:
    bool isDie_ = false;  // never set: a broken target still reads as live
};

}  // namespace rg::game
