/*
 * Resolves where shots leave a gun model, falling back to the model's own transform without a
 * muzzle object.
 */
#include "game/weapons/GunView.h"

#include "engine/core/GameObject.h"

namespace rg::game {

RG_REGISTER_COMPONENT(GunView, "GunView") {
    t.Field("qiangkou", &GunView::qiangkou);
}

Transform& GunView::muzzle() const {
    if (GameObject* point = qiangkou.get()) {
        return point->transform();
    }
    return transform();
}

}  // namespace rg::game
