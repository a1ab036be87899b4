#pragma once
// The hazards of a level as a player sizes them up: which explosive, fist trap or sliding
// container is in the open from the eye right now, what setting it off would do (the enemies it
// would take out or halt, the hit points it would cost the player), and where to aim to set it
// off. Which enemies are counted, where they stand and whether a blast kills them is the
// caller's: the bot counts those it sees, by their look; the scripted runs count the truth.
// Nothing here changes the game.
#include <functional>
#include <vector>

#include "engine/math/Types.h"

namespace rg {
class Component;
class GameObject;
}  // namespace rg

namespace rg::game {
class AIBase;
}  // namespace rg::game

namespace rg::app::view {

/// One hazard the player could set off now.
struct HazardShot {
    enum class Kind { Explosive, FistTrap, Mechanism };
    Kind kind = Kind::Explosive;
    /// Where to put the view's centre to set it off (world point).
    Vec3 aimPoint{0};
    /// Live enemies it would kill (explosives: those the blast's damage kills; a fist trap: every
    /// one in its line) or halt (a container: those on its way).
    int enemies = 0;
    /// Hit points the player would lose (a small explosive close to the defended target).
    int playerLoss = 0;
    /// The hazard's component (identity only).
    const Component* hazard = nullptr;
};

/// The enemies a hazard is sized up against: who they are, where each is taken to stand, and
/// whether a blast of `damage` (hit points) would kill one.
struct HazardCount {
    std::vector<const game::AIBase*> enemies;
    std::function<Vec3(const game::AIBase&)> spot;
    std::function<bool(const game::AIBase&, int damage)> blastKills;
};

/// Return the game's own count: every live enemy where it stands, killed by a blast that its hit
/// points do not outlast.
HazardCount TrueCount();

/// Return every armed hazard whose shootable part the view can turn onto and sees in the open
/// from `eye`, in scene order, counting the enemies of `count`. Hazards that would catch fewer
/// than `minEnemies` are left out before their line of sight is traced.
std::vector<HazardShot> HazardShots(const Vec3& eye, const HazardCount& count, int minEnemies = 0);
/// Return whether the hazard on `object` has gone off (an explosive blew up, a trap sprang, a
/// container was set moving).
bool HazardSpent(const GameObject& object);
/// Return whether a fist trap's blow from `trapAt` along `up` would catch something at `at`.
bool InFistLine(const Vec3& trapAt, const Vec3& up, const Vec3& at);

}  // namespace rg::app::view
