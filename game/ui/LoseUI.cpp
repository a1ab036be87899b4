#include "game/ui/LoseUI.h"

#include "game/ai/AIBase.h"
#include "game/battle/BattleController.h"
#include "game/contracts/IAIBattle.h"
#include "game/scene/AudioManager.h"

namespace rg::game::UI {

RG_REGISTER_COMPONENT(LoseUI, "LoseUI") {
    t.Field("restartButton", &LoseUI::restartButton);
    t.Field("hintText", &LoseUI::hintText);
}

std::string LoseUI::HintFor(std::optional<LimitHurtCause> cause) {
    if (!cause) {
        return "The target fell. Try again!";
    }
    switch (*cause) {
        case LimitHurtCause::Assault:
            return "Soldiers overran the target. Try again!";
        case LimitHurtCause::Gunfire:
            return "Gunfire downed the target. Try again!";
        case LimitHurtCause::Bomb:
            return "A bomb blew up the target. Try again!";
    }
    return "The target fell. Try again!";
}

void LoseUI::Refresh() {
    const IAIBattle* links = AIBase::battle();
    const Limit* limit = links ? links->limit() : nullptr;
    if (Text* hint = hintText.get()) {
        hint->SetText(HintFor(limit ? limit->lastCause() : std::nullopt));
    }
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
