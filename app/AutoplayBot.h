#pragma once
// The built-in player: it watches the game as a person would (the window on screen, the enemies
// in sight, the HUD's markers and pips: BotEyes) and acts only through touch 0 at a person's
// speed (MotorModel, with the numbers of a BotSkill profile). On the main menu it buys the
// upgrades it can afford and presses start; in a fight it drags the view onto the most urgent
// enemy it sees and holds on the battle HUD to fire, looks about when it sees none; on the result
// windows it presses next or restart. One line per finished level goes to `out`.
#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <utility>
#include <vector>

#include "app/BotEyes.h"
#include "app/BotFinger.h"
#include "app/BotSkill.h"
#include "app/MotorModel.h"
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
    /// limit) with the eye and hand of `skill`, writing one line per level result to `out`.
    /// `seed` draws the hand's spread, so one seed plays the same every time.
    AutoplayBot(Engine& engine, int levels, std::ostream& out, const BotSkill& skill = {},
                uint64_t seed = 1);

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
    void CountHurt();
    void Report(bool won, const Time& time);
    bool TapIfClickable(const Button* button);
    const Sighting* PickTarget(const Time& time);
    /// Return where to aim to set off a hazard that is worth it now, judged by the enemies in
    /// sight: an explosive that would take out two or more of the light ones (and not cost the
    /// player too much), a fist trap with two in its line (or the last ones), a container with
    /// enemies on its way.
    std::optional<Vec3> PickHazard(const Time& time);
    game::WeaponType ChooseWeapon(const Sighting& target) const;
    /// Reach for the button of `wanted` when another gun is in hand, and tap it once the finger
    /// is there; return whether the finger is away from the fight for it.
    bool ChangeWeapon(game::WeaponType wanted, const game::GunBase* gun,
                      const game::UI::PlayUI& hud, const Time& time);
    /// With nothing in sight: turn towards a HUD threat marker, or look about the node's view.
    void Search(const Time& time);
    /// Put the hand on view offset `goal` this frame (see MotorModel::Aim) through the finger.
    void Steer(uint64_t key, const Vec2& goal, const Vec2& rate, float width, double seenAt,
               const Time& time);
    /// Return whether the finger is down on the hold point, pressing it when it is free to.
    bool Hold(const Time& time);

    Engine& engine_;
    BotFinger finger_;
    BotEyes eyes_;
    MotorModel hand_;
    int levels_;
    std::ostream& out_;
    std::optional<int> exitCode_;

    int won_ = 0;
    int lossesInARow_ = 0;
    int kills_ = 0;
    int hurt_ = 0;                            // pips lost in this try
    int worstHit_ = 0;                        // the most pips lost at one moment in this try
    int shownHp_ = 0;                         // the pips lit in the last frame
    double levelStart_ = 0;                   // game seconds at the start press
    bool inLevel_ = false;                    // between the start press and the result
    std::optional<double> resultSince_;       // game seconds when the result window came up
    bool reported_ = false;                   // this result window's line is written
    std::vector<Ref<game::AIBase>> watched_;  // enemies alive, counted for the report's kills
    uint64_t target_ = 0;                     // the sighting aimed at (0: none)
    double targetSince_ = 0;                  // game seconds
    double futileSince_ = 0;          // game seconds the view rested on the target without a shot
    float lastRifleTimer_ = 0;        // the rifle's time since its last shot, in the last frame
    int rocketsAtTarget_ = 0;         // rockets fired at the target while it stood
    std::vector<uint64_t> skipped_;   // targets that took too long (cover, out of reach)
    std::vector<uint64_t> stubborn_;  // targets skipped once this level
    int cooldown_ = 0;                // frames to wait before the next tap
    double weaponSince_ = 0;          // game seconds at the last weapon change
    std::optional<game::WeaponType> reachingFor_;  // the weapon button the finger is on its way to
    double handBusyUntil_ = 0;  // game seconds: the finger is on its way to or from a button
    ObjectRef hazard_;          // the hazard being aimed at
    double hazardSince_ = 0;    // game seconds
    std::vector<ObjectRef> skippedHazards_;  // hazards the rifle did not set off in time
    int hazardsSetOff_ = 0;                  // hazards it aimed at that went off, this level
    uint64_t hazardsAimedAt_ = 0;            // hazards taken aim at, each a new goal of the hand
    double lastInReach_ = 0;          // game seconds a target last stood within the view's turn
    int lookPoint_ = 0;               // where the search looks next
    double lookedSince_ = -1;         // game seconds the search's look came to rest
    double holdSince_ = 0;            // game seconds at the last press to fire
    bool glancing_ = false;           // turning toward an edge marker
    std::array<double, 3> inHand_{};  // game seconds each weapon was in hand, by type
};

}  // namespace rg::app
