/*
 * Finds the engine's link or adds one on demand; a new link's source is empty and must be tested
 * before calling.
 */
#include "game/core/GameUpdateLink.h"

#include <memory>

#include "engine/core/Engine.h"

namespace rg::game {

GameUpdateLink* GameUpdateLink::Of(Engine& engine) {
    return engine.GetSystem<GameUpdateLink>();
}

GameUpdateLink& GameUpdateLink::Ensure(Engine& engine) {
    if (GameUpdateLink* link = Of(engine)) {
        return *link;
    }
    return engine.AddSystem(std::make_unique<GameUpdateLink>());
}

}  // namespace rg::game
