#pragma once
// The units' links to the whole game: the battle flow, player and sound side of GameAIBattle,
// plus the windows' side: kill tips and threat marks on the battle HUD and the coin counters
// coins fly to.
#include "game/battle/GameAIBattle.h"

namespace rg::app {

class WindowedAIBattle : public game::GameAIBattle {
  public:
    /// Count the kill in the battle HUD's kill tips (nothing before the HUD exists).
    void AddKillCount(game::HurtType hurtType) override;
    /// The battle HUD and the win window with their coin counters, where they exist.
    game::CoinWindows coinWindows() const override;
    /// Mark the attacker on the threat display (nothing before it exists).
    void ReportAttack(const Component& attacker) override;
    void ReportHit(game::HitKind kind) override;
    /// Project through the main camera onto the screen, then into the HUD's own space.
    Vec2 WorldToHudPoint(const Vec3& world) const override;
};

}  // namespace rg::app
