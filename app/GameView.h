#pragma once
// What a player sees of the running game, read for the bot and the scripted runs: the window on
// screen, where its buttons are, the live enemies and where to aim at them.
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Types.h"
#include "game/contracts/WinName.h"

namespace rg {
class Button;
class Camera;
}  // namespace rg

namespace rg::game {
class AIBase;
}  // namespace rg::game

namespace rg::app::view {

/// Return the window on screen, or nothing before the first one opens.
std::optional<game::UI::WinName> CurrentWindow();
/// Return the centre of a button on screen in pixels, or nothing when it is gone or hidden.
std::optional<Vec2> ButtonCentre(const Button* button);
/// Return whether a click on the button would be taken now (shown and interactable).
bool Clickable(const Button* button);
/// Return the registered units of an enemy camp that are alive, in registration order: the truth
/// the scripted runs' conditions and the bot's report read; the bot's play never does (BotEyes).
std::vector<game::AIBase*> LiveEnemies();
/// Return the live enemy nearest to `from`, or null.
game::AIBase* NearestEnemy(const Vec3& from);
/// Return the point of a unit to aim at: its body's middle, in world space.
Vec3 AimPointOf(const game::AIBase& unit);
/// Return the centre of the unit's head (its hit collider named "head"), or its aim point when
/// it has none.
Vec3 HeadPointOf(const game::AIBase& unit);

/// Return the drag in pixels that turns the player's view from where it looks onto `target`
/// (world point), at most `maxStep` pixels on each axis; zero without a camera or a rig.
Vec2 DragTowards(const Vec3& target, float maxStep);
/// Return the angle in degrees between the view's centre and `target`.
float AimError(const Vec3& target);

}  // namespace rg::app::view
