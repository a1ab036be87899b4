#pragma once
// The game host's shared per-frame event, for the parts below the battle flow that step on it
// (the units' state machines). The host (GamePlay) lives in the battle flow, above them, so the
// game binds this link on the engine at start-up; while it is unbound nothing subscribes.
#include <functional>

#include "engine/core/FrameSystem.h"
#include "engine/core/Handle.h"
#include "engine/core/Multicast.h"

namespace rg {
class Component;
class Engine;
}  // namespace rg

namespace rg::game {

/// The event and the component that owns it: the event lives exactly as long as its owner.
struct GameUpdateSource {
    Multicast<>* event = nullptr;
    Ref<Component> owner;
};

class GameUpdateLink : public FrameSystem {
  public:
    /// Return the engine's link, or null when the game set none up.
    static GameUpdateLink* Of(Engine& engine);
    /// Return the engine's link, adding an unbound one on first use.
    static GameUpdateLink& Ensure(Engine& engine);

    /// Return the host's event, making the host first when there is none.
    std::function<GameUpdateSource()> source;
};

}  // namespace rg::game
