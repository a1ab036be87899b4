#pragma once
// The windows as the battle flow drives them: opening through the window manager and the battle
// HUD's start and end of the fight.
#include "game/battle/BattleLinks.h"

namespace rg::game::UI {

class UIWindows : public Battle::IWindows {
  public:
    /// Open window `name` through UIController.
    void Open(WinName name) override;
    /// Show the HUD's weapon buttons and reload bar.
    void ToLevelStart() override;
    /// Hide them.
    void ToLevelEnd() override;
};

}  // namespace rg::game::UI
