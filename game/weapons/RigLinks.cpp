/*
 * Finds the engine's RigLinks system and, through it, the live rig; Ensure adds the system on
 * first use, while the other two lookups return null without it.
 */
#include "game/weapons/RigLinks.h"

#include <memory>

#include "engine/core/Engine.h"

namespace rg::game {

RigLinks* RigLinks::Of(Engine& engine) {
    return engine.GetSystem<RigLinks>();
}

RigLinks& RigLinks::Ensure(Engine& engine) {
    if (RigLinks* links = Of(engine)) {
        return *links;
    }
    return engine.AddSystem(std::make_unique<RigLinks>());
}

IGunRig* RigLinks::RigOf(Engine& engine) {
    const RigLinks* links = Of(engine);
    return links && links->rig ? links->rig() : nullptr;
}

}  // namespace rg::game
