#pragma once
// What the player rig reaches in the game flow and the battle HUD: the shared per-frame event,
// the player's weapon data, the battle controller's end node, time scale, level end and loss,
// and the HUD's hurt flash; and the rig itself as its guns, aims and bullets reach it. The game
// sets these up on the engine before it creates the rig from "Player/Player", since the guns read
// their weapon data while the template is built. Every link but the weapon data is optional: an
// unset one is skipped (a rig outside a level).
#include <functional>

#include "engine/core/FrameSystem.h"
#include "engine/core/Multicast.h"
#include "game/contracts/WeaponType.h"
#include "game/weapons/GunSource.h"
#include "game/weapons/IGunRig.h"

namespace rg {
class Engine;
}  // namespace rg

namespace rg::game {

class RigLinks : public FrameSystem {
  public:
    /// Return the engine's links, or null when the game set none up.
    static RigLinks* Of(Engine& engine);
    /// Return the engine's links, adding empty ones on first use.
    static RigLinks& Ensure(Engine& engine);
    /// Return the live rig through `engine`'s links, or null (no links, no rig).
    static IGunRig* RigOf(Engine& engine);

    /// The shared per-frame event the shown gun's frame step runs on; it outlives the rig.
    Multicast<>* gameUpdate = nullptr;
    /// Return the player data's entry for a weapon; required to create the rig.
    std::function<GunSource(WeaponType)> gunSource;
    /// Return whether the battle stands at its end node and the node has started.
    std::function<bool()> atStartedEndNode;
    /// Set the global time scale through the battle flow (which also scales the physics step).
    std::function<void(float)> setTimeScale;
    /// End the level: win window, time scale 1, progress saved.
    std::function<void()> endLevel;
    /// Start the loss sequence.
    std::function<void()> onLose;
    /// Flash the battle HUD's hurt feedback.
    std::function<void()> onHurt;
    /// Return the live rig (Player.Instance), or null.
    std::function<IGunRig*()> rig;
};

}  // namespace rg::game
