#pragma once
// An agent walking the navigation mesh with the crowd: give it a destination and it plans a
// path, steers around other agents, crosses off-mesh links, and moves its object's transform
// each physics step. Moving the transform from outside teleports the agent. A disabled agent
// leaves the crowd and keeps its position.
#include <algorithm>
#include <limits>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/nav/NavWorld.h"
#include "engine/nav/NavigationSystem.h"

namespace rg {

class NavAgent : public Component {
  public:
    /// Plan a path to the mesh point nearest `target`; false when the agent has no navigation
    /// mesh or no mesh is near the target.
    bool SetDestination(const Vec3& target);
    /// Return the last destination asked for.
    const Vec3& destination() const { return destination_; }
    /// Forget the destination and stand still.
    void ResetPath();

    /// Return the top speed, in meters per second.
    float speed() const { return speed_; }
    void SetSpeed(float metersPerSecond);
    /// Return the acceleration, in meters per second squared.
    float acceleration() const { return acceleration_; }
    void SetAcceleration(float metersPerSecondSquared);
    /// Return the radius kept from other agents and walls, in meters.
    float radius() const { return radius_; }
    void SetRadius(float meters);

    /// Return whether the agent holds still while keeping its destination.
    bool isStopped() const { return stopped_; }
    /// Degrees per second the agent turns its object toward where it moves; 0 (the default)
    /// leaves the object's facing alone.
    float angularSpeed() const { return angularSpeed_; }
    void SetAngularSpeed(float degreesPerSecond) {
        angularSpeed_ = std::max(degreesPerSecond, 0.0f);
    }
    /// Hold still (keeping the destination) or walk on.
    void SetStopped(bool stopped);

    /// Return the distance left along the path to the destination, in meters: 0 without a
    /// destination, infinity while the path is being planned or when there is none.
    float remainingDistance() const;
    /// Return whether the agent has a path to follow (kept while stopped).
    bool hasPath() const;
    /// Return whether the path is still being planned.
    bool pathPending() const;
    /// Return whether the agent is crossing an off-mesh link right now.
    bool isOnOffMeshLink() const;
    /// Return whether the agent stands on a navigation mesh.
    bool isOnNavMesh() const;
    /// Return the agent's velocity, in meters per second.
    Vec3 velocity() const;
    /// Move the agent to the mesh point nearest `position` at once, keeping its destination.
    bool Warp(const Vec3& position);

    RG_COMPONENT(NavAgent)
    friend class NavigationSystem;

    void OnEnable() override;
    void OnDisable() override;
    /// Join the crowd of the world the system picks, if not in one; false when there is none.
    bool Bind();
    void Unbind();
    /// Before the crowd moves: join a world, follow a teleport.
    void BeforeStep();
    /// After the crowd moved: copy the position into the transform.
    void AfterStep();
    /// Turn toward the horizontal `velocity` by at most angularSpeed x step length.
    void TurnToVelocity(const Vec3& velocity);
    NavWorld* World() const;
    NavWorld::AgentParams Params() const;
    void RequestTarget(NavWorld& world);

    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    float radius_ = 0.4f;
    float height_ = 2.0f;
    bool stopped_ = false;
    float angularSpeed_ = 0;
    /// Slower than this (m/s) the agent keeps its facing, so it does not spin while it stops.
    static constexpr float kTurnMinSpeed = 0.3f;

    NavBinding binding_;
    NavWorld::Handle handle_ = NavWorld::kNone;
    bool hasDestination_ = false;
    Vec3 destination_{0, 0, 0};
    uint64_t writtenVersion_ = 0;
};

}  // namespace rg
