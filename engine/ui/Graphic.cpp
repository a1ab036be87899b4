/*
 * Works out a graphic's drawn colour afresh on each call, so a changed tint or group needs no
 * notification.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/RectTransform.h"

namespace rg {

Color Graphic::drawColor() const {
    const float groups = AlphaGroup::AlphaOf(gameObject());
    // Groups scale alpha only.
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * groups};
}

RectTransform* Graphic::rectTransform() const {
    return gameObject().GetComponent<RectTransform>();
}

}  // namespace rg
