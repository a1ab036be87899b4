#pragma once
// A breakable wall built of bricks (Zhuan). Shots at any brick wear down the wall's shared hit
// points (5 per brick); when they run out the wall collapses: every brick is freed to physics
// and flung outwards, the debris moves to the "AIGoods" layer, and the wall's navigation
// obstacle goes off so units walk where it stood.
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ResourcePath.h"
#include "engine/core/Component.h"
#include "game/contracts/IHurtObject.h"

namespace rg::game {

class Qiang : public Component, public IHurtObject {
    RG_COMPONENT(Qiang)
  public:
    /// Hit points each brick adds to the wall.
    static constexpr float kHpPerBrick = 5;
    /// The most bricks in a row, and the most rows: a wall is a prop, not a level of bricks.
    static constexpr int kMaxBricksAcross = 64;

    /// Bricks in an even row.
    int width = 4;
    /// Number of rows.
    int hight = 3;
    /// One brick; its first child carries the Zhuan and a rigid body.
    ResourcePath brickTemplate;
    /// Brick length (horizontal step), in meters.
    float zhaungX = 1;
    /// Row height, in meters.
    float zhaungY = 0.5f;
    /// The wall's hit points (5 per brick, set when the wall is made).
    float hp = 0;

    /// Wear the wall down by `value`; collapse it when its hit points run out.
    void Hurt(float value, RaycastHit hit) override;
    /// The collapse.
    void Explore();
    /// Lay the bricks out anew in a running bond (a level-editing aid).
    void CreateQiang();

    bool isDie() const override { return isDie_; }
    void SetIsDie(bool dead) override { isDie_ = dead; }
    Transform& view() override { return transform(); }

  protected:
    void OnCreate() override;

  private:
    bool isDie_ = false;
};

}  // namespace rg::game
