#pragma once
// The windows as the battle flow drives them: opening through the window manager and the battle
// HUD's start and end of the fight; and the HUD's hurt flash and kill count for the rig and the
// units.
#include "game/contracts/BattleLinks.h"
#include "game/contracts/HurtType.h"

namespace rg::game::UI {

class UIWindows : public Battle::IWindows {
  public:
    /// Open window `name` through UIController.
    void Open(WinName name) override;
    /// Show the HUD's weapon buttons and reload bar.
    void ToLevelStart() override;
    /// Hide them.
    void ToLevelEnd() override;

    /// Flash the battle HUD: the player was hit (nothing before the HUD was first opened).
    static void OnHurt();
    /// Count an enemy's kill in the HUD's kill tips (nothing before the HUD was first opened).
    static void AddKillCount(HurtType hurtType);
};

}  // namespace rg::game::UI
