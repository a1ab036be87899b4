/*
 * Chooses the text for a lost try and wires the restart. Refresh follows the battle's links to the
 * limit and turns the cause it last recorded into a string key. The first frame hooks the button
 * to a handler that plays the click sound and hands over to BattleController.
 */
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

const char* LoseUI::HintKeyFor(std::optional<LimitHurtCause> cause) {
    if (!cause) {
        return "lose.hint";
    }
    switch (*cause) {
        case LimitHurtCause::Assault:
            return "lose.hintAssault";
        case LimitHurtCause::Gunfire:
            return "lose.hintGunfire";
        case LimitHurtCause::Bomb:
            return "lose.hintBomb";
    }
    return "lose.hint";
}

void LoseUI::Refresh() {
    const IAIBattle* links = AIBase::battle();
    // With no battle, no limit or no recorded cause, the hint falls back to the plain "lose.hint"
    // key.
    const Limit* limit = links ? links->limit() : nullptr;
    if (Text* hint = hintText.get()) {
        hint->SetKey(HintKeyFor(limit ? limit->lastCause() : std::nullopt));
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
