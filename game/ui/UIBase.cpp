/*
 * Shows and hides a window by switching its game object's active state.
 */
#include "game/ui/UIBase.h"

#include "engine/core/GameObject.h"

namespace rg::game::UI {

void UIBase::Open() {
    gameObject().SetActive(true);
}

void UIBase::Close() {
    gameObject().SetActive(false);
}

}  // namespace rg::game::UI
