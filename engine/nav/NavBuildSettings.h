#pragma once
// The parameters a level scene gives for building its navigation mesh.

namespace rg {

/// How a scene's navigation mesh is built and how big its crowd may grow. Lengths in meters,
/// angles in degrees.
struct NavBuildSettings {
    /// Horizontal size of one voxel; smaller follows the floor more closely and builds slower.
    float cellSize = 0.2f;
    /// Vertical size of one voxel.
    float cellHeight = 0.1f;
    /// Clearance an agent needs above the floor.
    float agentHeight = 2.0f;
    /// Distance kept from walls and drops; also the largest agent radius the crowd plans for.
    float agentRadius = 0.4f;
    /// Highest step an agent climbs.
    float agentMaxClimb = 0.5f;
    /// Steepest walkable slope.
    float agentMaxSlope = 45.0f;
    /// Width of one tile in voxels (obstacles rebuild only the tiles they touch).
    int tileSize = 48;
    /// Most obstacles carving at the same time.
    int maxObstacles = 128;
    /// Most agents walking at the same time.
    int maxAgents = 128;
};

}  // namespace rg
