#pragma once
// What the bot sees, as a player does: the enemies drawn inside the camera's view (and inside the
// rifle scope's disc while it is up) that no solid geometry hides from the eye (a ray from the
// camera to a point of the body), a sniper's aim line
// only while that sniper is in sight, and the HUD's threat markers and health pips. A unit that
// goes out of sight is remembered for a moment where it was last seen, and then forgotten.
// Nothing here reads a unit's hit points or where an unseen unit is.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/math/Types.h"

namespace rg::game {
class AIBase;
}  // namespace rg::game

namespace rg::app {

/// One enemy the bot has in sight or in mind.
struct Sighting {
    Ref<game::AIBase> unit;  // identity only: where it is comes from `at`
    uint64_t id = 0;         // a number of its own, for as long as the bot has it in mind
    std::string type;        // its unit class, as its look tells
    bool vehicle = false;
    std::string ride;      // the class of the vehicle it rides, or empty
    bool driver = false;   // it drives that vehicle
    Vec3 at{0};            // the point to aim at, where it was last seen (world)
    Vec3 foot{0};          // where it stood when last seen (world)
    Vec3 velocity{0};      // metres per second, from its last sightings
    double firstSeen = 0;  // game seconds it came into view
    double lastSeen = 0;   // game seconds it was last in view
    bool inSight = false;  // seen in this frame
    bool aiming = false;   // a sniper whose aim line is on screen
};

class BotEyes {
  public:
    /// Eyes that keep a unit in mind `memorySeconds` after it went out of sight.
    explicit BotEyes(double memorySeconds) : memorySeconds_(memorySeconds) {}

    /// Look at the screen once, at game second `now`.
    void Look(double now);
    /// Forget everything (a new try).
    void Forget() { sightings_.clear(); }

    /// Return the enemies in sight or in mind.
    const std::vector<Sighting>& sightings() const { return sightings_; }
    /// Return the one with `id`, or null.
    const Sighting* Find(uint64_t id) const;
    /// Return the directions (x right, y up) of the HUD's markers of attackers out of sight and
    /// of the last hit.
    std::vector<Vec2> threatMarkers() const;
    /// Return the health pips lit on the HUD.
    int healthPips() const;
    /// Return whether the rifle's scope is up (it hides all but a disc of the screen).
    bool scoped() const { return scope_.has_value(); }

  private:
    bool InSight(const game::AIBase& unit, Vec3& aimPoint) const;

    double memorySeconds_;
    std::optional<std::pair<Vec2, float>> scope_;  // the scope's open disc, pixels
    std::vector<Sighting> sightings_;
    uint64_t nextId_ = 1;
};

}  // namespace rg::app
