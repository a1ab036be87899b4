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

namespace {

PlayUI* Hud() {
    return dynamic_cast<PlayUI*>(UIController::Instance().TryGetUI(WinName::PlayUI));
}

}  // namespace

void UIWindows::OnHurt() {
    if (PlayUI* hud = Hud()) {
        hud->OnHurt();
    }
}

void UIWindows::AddKillCount(HurtType hurtType) {
    if (PlayUI* hud = Hud()) {
        hud->killTipTools.AddKillCount(hurtType);
    }
}

}  // namespace rg::game::UI
