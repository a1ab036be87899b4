#include "game/ui/WatchAgainButton.h"

#include "game/scene/AudioManager.h"
#include "game/ui/UIController.h"

namespace rg::game::UI {

RG_REGISTER_COMPONENT(WatchAgainButton, "WatchAgainButton") {
    t.Field("button", &WatchAgainButton::button);
}

void WatchAgainButton::OnFirstFrame() {
    if (Button* b = button.get()) {
        b->onClick.Add(this, &WatchAgainButton::OnClick);
    }
}

void WatchAgainButton::OnClick() {
    // The click sounds whether or not anything watches: a replay of this very click (which has
    // nothing bound) then runs the game exactly as the click did.
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayEffect(AduioName::NormalBtn);
    }
    if (const auto& watch = UIController::Instance().watchAgain) {
        watch();
    }
}

}  // namespace rg::game::UI
