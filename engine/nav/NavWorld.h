#pragma once
// The navigation world of one level scene: a tiled navigation mesh built from the scene's
// Ground-layer colliders, the obstacles carving it and the crowd of agents walking on it. It is
// attached to its scene and goes with it.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/math/Types.h"
#include "engine/nav/NavBuildSettings.h"
#include "engine/physics/DebugLines.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtTileCache;
class dtCrowd;

namespace rg {

class NavMeshCache;

/// The layer whose colliders the navigation mesh is built from.
inline constexpr int kGroundLayer = 4;

/// One off-mesh connection between two points on the mesh.
struct NavLinkDef {
    Vec3 start{0, 0, 0};
    Vec3 end{0, 0, 0};
    /// How far from each end an agent may join the link, in meters.
    float radius = 0.5f;
    /// Whether agents may cross from end to start too.
    bool bidirectional = true;
};

class NavWorld : public SceneData {
  public:
    /// An agent's or obstacle's slot in the world (valid until removed).
    using Handle = int;
    static constexpr Handle kNone = -1;

    NavWorld();
    ~NavWorld() override;
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    /// Build the navigation mesh of `scene` from its Ground-layer colliders (and the off-mesh
    /// links in it) and attach it to the scene, replacing any earlier one. A scene without
    /// ground gets an empty world (agents in it never find a path); the log says so.
    static NavWorld& Build(Scene& scene, const NavBuildSettings& settings = {});
    /// Build from world-space triangles (three vertex indices each); links and obstacles added
    /// earlier are dropped. With `kept`, a mesh built before from exactly these triangles and
    /// settings is reused, and a new one is kept there.
    void BuildFromTriangles(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                            const NavBuildSettings& settings, NavMeshCache* kept = nullptr);

    /// Return whether a mesh with at least one polygon exists.
    bool hasMesh() const;
    const NavBuildSettings& settings() const { return settings_; }
    /// Return a number unique to each build in the run (handles from another build are void).
    uint64_t buildId() const { return buildId_; }

    /// Return the nearest point on the mesh within `searchExtents` (half sizes, meters) of `p`,
    /// or false.
    bool NearestPoint(const Vec3& p, Vec3& out, const Vec3& searchExtents = Vec3(2, 4, 2)) const;
    /// Return the length of the walked path from `from` to `to` along the mesh, or infinity
    /// when there is none.
    float PathLength(const Vec3& from, const Vec3& to) const;

    // Off-mesh links; the tiles at their start are rebuilt.
    Handle AddLink(const NavLinkDef& link);
    void RemoveLink(Handle link);

    // Obstacles, carved at the next Update.
    /// Add a box obstacle: centre, half sizes (meters) and turn about the vertical (degrees).
    Handle AddBoxObstacle(const Vec3& center, const Vec3& halfExtents, float yawDegrees);
    /// Add an upright cylinder obstacle standing on `base`.
    Handle AddCylinderObstacle(const Vec3& base, float radius, float height);
    void RemoveObstacle(Handle obstacle);

    // Agents.
    struct AgentParams {
        float radius = 0.4f;        ///< meters
        float height = 2.0f;        ///< meters
        float speed = 3.5f;         ///< meters per second
        float acceleration = 8.0f;  ///< meters per second squared
    };
    /// Add an agent at the mesh point nearest `position`; kNone when the crowd is full or there
    /// is no mesh near.
    Handle AddAgent(const Vec3& position, const AgentParams& params);
    void RemoveAgent(Handle agent);
    void SetAgentParams(Handle agent, const AgentParams& params);
    /// Send an agent to the mesh point nearest `target`; false when no mesh is near it.
    bool SetAgentTarget(Handle agent, const Vec3& target);
    /// Stop an agent where it is, dropping its target.
    void ClearAgentTarget(Handle agent);
    Vec3 AgentPosition(Handle agent) const;
    Vec3 AgentVelocity(Handle agent) const;
    /// Return whether the agent is following a path (not while the path is being planned).
    bool AgentHasPath(Handle agent) const;
    /// Return whether the agent's path is still being planned.
    bool AgentPathPending(Handle agent) const;
    /// Return whether the agent is crossing an off-mesh link.
    bool AgentOnLink(Handle agent) const;
    /// Return the distance left along the agent's path, in meters: 0 without a target,
    /// infinity while the path is being planned.
    float AgentRemainingDistance(Handle agent) const;

    /// Carve pending obstacle changes and move the crowd by `dt` seconds.
    void Update(float dt);

    /// Return the navigation mesh's polygon edges as line pairs (for a debug view).
    DebugLines MeshLines() const;
    /// Return the Detour mesh, or null (for tools and tests that look at its tiles).
    const dtNavMesh* detourMesh() const;

  private:
    struct Detour;
    struct PendingObstacle;

    void RebuildTilesAt(const Vec3& p);
    Handle AddObstacleRecord(const PendingObstacle& shape);
    void FlushObstacleRequests();
    /// Hand pending obstacle changes to the cache; true when its queue refused some.
    bool OfferObstacleRequests();

    NavBuildSettings settings_;
    uint64_t buildId_ = 0;
    std::unique_ptr<Detour> detour_;
};

}  // namespace rg
