#pragma once
// The built-in player: it watches the game as a person would (the window on screen, the enemies
// in view) and acts only through touch 0, the way a finger does. On the main menu it buys the
// upgrades it can afford and presses start; in a fight it drags the view onto the nearest enemy
// and holds on the battle HUD to fire; on the result windows it presses next or restart. One
// line per finished level goes to `out`.
#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <utility>
#include <vector>

#include "app/BotFinger.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Handle.h"
#include "engine/math/Types.h"
#include "game/contracts/WeaponType.h"

namespace rg {
class Button;
class Engine;
}  // namespace rg

namespace rg::game {
class AIBase;
class GunBase;
namespace UI {
class PlayUI;
}  // namespace UI
}  // namespace rg::game

namespace rg::app {

class AutoplayBot : public FrameSystem {
  public:
    /// Game seconds a level may take before the bot gives up.
    static constexpr double kLevelTimeout = 900;
    /// Losses in a row on one level before the bot gives up.
    static constexpr int kMaxLosses = 8;

    /// Play on `engine` (which holds the input system) until `levels` levels are won (0: no
    /// limit), writing one line per level result to `out`.
    AutoplayBot(Engine& engine, int levels, std::ostream& out);

    int order() const override { return -150; }  // before the input system applies its queue
    void BeginFrame(const Time& time) override;

    /// Return whether the bot has stopped (done or given up).
    bool finished() const { return exitCode_.has_value(); }
    /// Return the exit code once finished: 0 when every level asked for was won.
    int exitCode() const { return exitCode_.value_or(0); }

    /// Play the fight for one frame: pick a target, drag onto it and hold to fire.
    void Fight(const Time& time);
    /// Lift the bot's finger (another driver of the touch takes over).
    void LetGo() { finger_.Release(); }

  private:
    void OnMainMenu();
    void OnWin(const Time& time);
    void OnLose(const Time& time);
    void CountKills();
    void Report(bool won, const Time& time);
    bool TapIfClickable(const Button* button);
    game::AIBase* PickTarget(const Time& time);
    /// Return where to aim to set off a hazard that is worth it now: an explosive that would
    /// take out two or more enemies (and not cost the player too much), a fist trap with two
    /// enemies in its line (or the last ones), a container with enemies on its way.
    std::optional<Vec3> PickHazard(const Time& time);
    game::WeaponType ChooseWeapon(const game::AIBase& target) const;
    /// Tap the button of `wanted` when another gun is in hand; return whether a change began.
    bool ChangeWeapon(game::WeaponType wanted, const game::GunBase* gun,
                      const game::UI::PlayUI& hud, const Time& time);

    Engine& engine_;
    BotFinger finger_;
    int levels_;
    std::ostream& out_;
    std::optional<int> exitCode_;

    int won_ = 0;
    int lossesInARow_ = 0;
    int kills_ = 0;
    double levelStart_ = 0;                   // game seconds at the start press
    bool inLevel_ = false;                    // between the start press and the result
    std::optional<double> resultSince_;       // game seconds when the result window came up
    bool reported_ = false;                   // this result window's line is written
    std::vector<Ref<game::AIBase>> watched_;  // enemies seen alive, until they die or go
    Ref<game::AIBase> target_;
    double targetSince_ = 0;                   // game seconds
    std::vector<Ref<game::AIBase>> skipped_;   // targets that took too long (cover, out of reach)
    std::vector<Ref<game::AIBase>> stubborn_;  // targets skipped once this level
    int cooldown_ = 0;                         // frames to wait before the next tap
    double weaponSince_ = 0;                   // game seconds at the last weapon change
    ObjectRef hazard_;                         // the hazard being aimed at
    double hazardSince_ = 0;                   // game seconds
    std::vector<ObjectRef> skippedHazards_;    // hazards the rifle did not set off in time
    int hazardsSetOff_ = 0;                    // hazards it aimed at that went off, this level
    std::vector<std::pair<Ref<game::AIBase>, Vec3>> lastSeen_;  // enemies and where they stood
    double lastSeenAt_ = 0;                                     // game seconds
    double holdSince_ = 0;            // game seconds at the last press to fire
    std::array<double, 3> inHand_{};  // game seconds each weapon was in hand, by type
};

}  // namespace rg::app
