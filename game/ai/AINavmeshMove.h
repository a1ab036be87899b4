#pragma once
// A mover that steers a navigation-mesh agent: path points (spread by half their range) become
// agent destinations, a point counts as reached below 1 m of remaining path, a chase re-plans
// only when its target has moved more than 0.5 m, and off-mesh links are crossed at speed 9.
#include "game/ai/AIMoveBase.h"

namespace rg {
class NavAgent;
class Rigidbody;
}  // namespace rg

namespace rg::game {

class AINavmeshMove : public AIMoveBase {
    RG_COMPONENT(AINavmeshMove)
  public:
    /// Speed on an off-mesh link, in meters per second (kept after the link).
    static constexpr float kLinkSpeed = 9;
    /// Remaining path below which a path point is reached, in meters.
    static constexpr float kPointReach = 1;
    /// How far a chased target must move before the path is re-planned, in meters.
    static constexpr float kReplanDistance = 0.5f;

    /// The unit's navigation agent.
    Ref<NavAgent> navMeshAgent;
    /// The unit's rigid body; kept with the unit data.
    Ref<Rigidbody> rigidbody;
    /// The last destination given while chasing.
    Vec3 transTarget{0};

    void Init(AIBase& unit) override;
    void StartMove(const GameData::AIMovePathData& path) override;
    void MoveToTransform(Transform& chased) override;
    void MoveToVector3(const Vec3& pos) override;
    void StopMove() override;
    void SetSpeedValue(float speed) override;
    /// Send the agent to point `index`, or stop and notify past the last point.
    void SetTarget();

  protected:
    void OnPhysicsStep() override;

  private:
    /// Enable the agent if needed and let it walk.
    NavAgent* WakeAgent();
    /// Re-send the chase destination when the target has moved more than 0.5 m.
    void RefreshChase();
};

}  // namespace rg::game
