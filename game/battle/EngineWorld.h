#pragma once
#include "game/contracts/BattleLinks.h"

namespace rg {
class Engine;
}

namespace rg::game::Battle {

/// The world services of the battle flow on the engine: templates from the resource service,
/// the floor ray on the physics world, the main camera's clone and the animation controllers.
class EngineWorld : public IWorld {
  public:
    /// Serve `engine`, which must hold a resource service.
    explicit EngineWorld(Engine& engine) : engine_(engine) {}

    GameObject& Instantiate(const std::string& path, Transform* parent) override;
    /// Solid colliders only: a trigger is no floor.
    std::optional<Vec3> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                uint32_t mask) override;
    GameObject& CloneMainCamera() override;
    void EnableAnimator(GameObject& object) override;

  private:
    Engine& engine_;
};

}  // namespace rg::game::Battle
