/*
 * Keeps lists of registered links, obstacles and agents and takes them through each physics step
 * in a fixed order. The lists hold plain pointers, so a component must remove itself before it is
 * destroyed. WorldFor chooses a world and records it as a scene handle plus build number; Resolve
 * later turns that pair back into a pointer.
 */
#include "engine/nav/NavigationSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavWorld.h"
#include "engine/nav/OffMeshLink.h"

namespace rg {

NavigationSystem& NavigationSystem::Of(Engine& engine) {
    if (auto* system = engine.GetSystem<NavigationSystem>()) {
        return *system;
    }
    return engine.AddSystem(std::make_unique<NavigationSystem>(engine));
}

NavWorld* NavigationSystem::WorldFor(const GameObject& object, NavBinding& binding) const {
    Scene& own = object.scene();
    // An unloading scene is passed over even while its world still exists, and the search below
    // runs instead.
    if (NavWorld* world = own.FindData<NavWorld>(); world && !own.isUnloading()) {
        binding = {own.handle(), world->buildId()};
        return world;
    }
    for (Scene* scene : engine_.scenes().scenes()) {
        if (NavWorld* world = scene->FindData<NavWorld>(); world && scene->isLoaded()) {
            binding = {scene->handle(), world->buildId()};
            return world;
        }
    }
    binding = {};
    return nullptr;
}

NavWorld* NavigationSystem::Resolve(const NavBinding& binding) const {
    if (!binding.bound()) {
        return nullptr;
    }
    const Scene* scene = engine_.scenes().WithHandle(binding.scene);
    NavWorld* world = scene ? scene->FindData<NavWorld>() : nullptr;
    // A rebuild keeps the scene but changes the number: a binding to build 3 gives null once the
    // scene holds build 4, so old handles aren't used on the new world.
    return world && world->buildId() == binding.build ? world : nullptr;
}

void NavigationSystem::PhysicsStep(double step) {
    // Copies: a hook may not run here, but binding may log and the lists must stay put.
    for (OffMeshLink* link : std::vector<OffMeshLink*>(links_)) {
        link->BeforeStep();
    }
    for (NavObstacle* obstacle : std::vector<NavObstacle*>(obstacles_)) {
        obstacle->BeforeStep();
    }
    for (NavAgent* agent : std::vector<NavAgent*>(agents_)) {
        agent->BeforeStep();
    }
    // The worlds update between the two agent passes, so what BeforeStep sets can still affect
    // this step's movement and AfterStep reads its result.
    for (Scene* scene : engine_.scenes().scenes()) {
        if (NavWorld* world = scene->FindData<NavWorld>()) {
            world->Update(static_cast<float>(step));
        }
    }
    for (NavAgent* agent : std::vector<NavAgent*>(agents_)) {
        agent->AfterStep();
    }
}

void NavigationSystem::Add(NavAgent& agent) {
    agents_.push_back(&agent);
}
void NavigationSystem::Remove(NavAgent& agent) {
    std::erase(agents_, &agent);
}
void NavigationSystem::Add(NavObstacle& obstacle) {
    obstacles_.push_back(&obstacle);
}
void NavigationSystem::Remove(NavObstacle& obstacle) {
    std::erase(obstacles_, &obstacle);
}
void NavigationSystem::Add(OffMeshLink& link) {
    links_.push_back(&link);
}
void NavigationSystem::Remove(OffMeshLink& link) {
    std::erase(links_, &link);
}

}  // namespace rg
