#pragma once
// Placed in a level scene, builds that scene's navigation mesh from its Ground-layer colliders
// when it is created, with the build parameters below. A scene file builds all its objects
// before any creation hook runs, so every collider is there when this one builds.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/nav/NavBuildSettings.h"

namespace rg {

class NavigationMesh : public Component {
  public:
    /// Return the build parameters.
    NavBuildSettings settings() const;
    /// Set the parameters and build again.
    void Rebuild(const NavBuildSettings& settings);

    RG_COMPONENT(NavigationMesh)
    void OnCreate() override;

    // One member per field, so the scene file names each parameter.
    float cellSize_ = NavBuildSettings{}.cellSize;
    float cellHeight_ = NavBuildSettings{}.cellHeight;
    float agentHeight_ = NavBuildSettings{}.agentHeight;
    float agentRadius_ = NavBuildSettings{}.agentRadius;
    float agentMaxClimb_ = NavBuildSettings{}.agentMaxClimb;
    float agentMaxSlope_ = NavBuildSettings{}.agentMaxSlope;
    int tileSize_ = NavBuildSettings{}.tileSize;
    int maxObstacles_ = NavBuildSettings{}.maxObstacles;
    int maxAgents_ = NavBuildSettings{}.maxAgents;
};

}  // namespace rg
