#pragma once
// The parameters a level scene gives for building its navigation mesh.

namespace rg {

/// The ranges the navigation build accepts for each setting; content outside them is an error,
/// and a build asked for more is held to them.
struct NavFieldLimits {
    float minCell = 0.01f;
    float maxCell = 10.0f;
    float maxAgentSize = 100.0f;
    int minTileSize = 8;
    int maxTileSize = 255;
    int maxObstacles = 4096;
    int maxAgents = 1024;
    /// Most voxels a tile layer may give the agent radius: the layer stores its width (tile plus
    /// both borders) in a byte.
    int maxRadiusCells = 60;
};
inline constexpr NavFieldLimits kNavFieldLimits{};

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
