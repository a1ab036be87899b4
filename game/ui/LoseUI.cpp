/*
 * Hooks the restart button of the loss window on its first frame, so that a click plays the button
 * sound and then asks the battle controller to restart.
 */
#include "game/ui/LoseUI.h"

#include "game/battle/BattleController.h"
#include "game/scene/AudioManager.h"

namespace rg::game::UI {

RG_REGISTER_COMPONENT(LoseUI, "LoseUI") {
    t.Field("restartButton", &LoseUI::restartButton);
}

void LoseUI::OnFirstFrame() {
    if (Button* restart = restartButton.get()) {
        restart->onClick.Add(this, &LoseUI::OnClickRestartButton);
    }
}

void LoseUI::OnClickRestartButton() {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayEffect(AduioName::NormalBtn);
    }
    Battle::BattleController::Instance().Restart();
}

}  // namespace rg::game::UI
