#pragma once
// Moves every navigation world once per physics step: carves pending obstacle changes, steps
// the crowd, and writes the agents' positions into their transforms. Agents, obstacles and links
// use the navigation world of their own scene, or, when their scene has none (objects spawned
// into the start scene), that of the first loaded scene that has one.
#include <cstdint>
#include <vector>

#include "engine/core/FrameSystem.h"

namespace rg {

class Engine;
class GameObject;
class NavWorld;
class NavAgent;
class NavObstacle;
class OffMeshLink;

/// Where a navigation component is bound: a scene's handle and the build of its world.
struct NavBinding {
    int scene = -1;
    uint64_t build = 0;
    /// Return whether the binding names a world.
    bool bound() const { return scene >= 0; }
};

class NavigationSystem : public FrameSystem {
  public:
    explicit NavigationSystem(Engine& engine) : engine_(engine) {}
    /// Return the engine's navigation system, adding one on first use.
    static NavigationSystem& Of(Engine& engine);
    /// After the physics world, so agents walk on this step's obstacles.
    int order() const override { return 10; }

    /// Step 3: advance every navigation world by `step` seconds.
    void PhysicsStep(double step) override;

    /// Return the world `object` should use, or null; `binding` names it.
    NavWorld* WorldFor(const GameObject& object, NavBinding& binding) const;
    /// Return the world a binding names if it still exists, else null.
    NavWorld* Resolve(const NavBinding& binding) const;

    // Called by the components while they are live.
    void Add(NavAgent& agent);
    void Remove(NavAgent& agent);
    void Add(NavObstacle& obstacle);
    void Remove(NavObstacle& obstacle);
    void Add(OffMeshLink& link);
    void Remove(OffMeshLink& link);

  private:
    Engine& engine_;
    std::vector<NavAgent*> agents_;
    std::vector<NavObstacle*> obstacles_;
    std::vector<OffMeshLink*> links_;
};

}  // namespace rg
