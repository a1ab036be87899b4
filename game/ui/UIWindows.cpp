/*
 * Forwards the battle flow's window calls to the UIController singleton; the level calls need
 * PlayUI opened beforehand, or GetUI throws.
 */
#include "game/ui/UIWindows.h"

#include "game/ui/PlayUI.h"
#include "game/ui/UIController.h"

namespace rg::game::UI {

void UIWindows::Open(WinName name) {
    UIController::Instance().Open(name);
}

void UIWindows::ToLevelStart() {
    UIController::Instance().GetUI<PlayUI>(WinName::PlayUI).ToLevelStart();
}

void UIWindows::ToLevelEnd() {
    UIController::Instance().GetUI<PlayUI>(WinName::PlayUI).ToLevelEnd();
}

}  // namespace rg::game::UI
