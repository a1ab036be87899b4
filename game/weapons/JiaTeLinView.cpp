/*
 * Registers the Gatling model's component with its muzzle and barrel fields.
 */
#include "game/weapons/JiaTeLinView.h"

namespace rg::game {

RG_REGISTER_COMPONENT(JiaTeLinView, "JiaTeLinView") {
    t.Field("qiangkou", &GunView::qiangkou);
    t.Field("QiangGuan", &JiaTeLinView::QiangGuan);
}

}  // namespace rg::game
