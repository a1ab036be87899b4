/*
 * Copies nine build parameters between the component's fields and NavBuildSettings, and hands them
 * to NavWorld::Build for the scene that owns the component. Creation and Rebuild both end in that
 * call, which replaces the scene's earlier world, so bindings made to the old build stop resolving
 * and their owners have to bind again.
 */
#include "engine/nav/NavigationMesh.h"

#include "engine/core/GameObject.h"
#include "engine/nav/NavWorld.h"

namespace rg {

RG_REGISTER_COMPONENT(NavigationMesh, "NavigationMesh") {
    // The ranges are what the navigation library builds with: a voxel grid whose agent
    // clearances fit in a tile layer, and crowd and obstacle pools it can allocate.
    const NavFieldLimits& k = kNavFieldLimits;
    t.Field("cellSize", &NavigationMesh::cellSize_, k.minCell, k.maxCell);
    t.Field("cellHeight", &NavigationMesh::cellHeight_, k.minCell, k.maxCell);
    t.Field("agentHeight", &NavigationMesh::agentHeight_, 0.0f, k.maxAgentSize);
    t.Field("agentRadius", &NavigationMesh::agentRadius_, 0.0f, k.maxAgentSize);
    t.Field("agentMaxClimb", &NavigationMesh::agentMaxClimb_, 0.0f, k.maxAgentSize);
    t.Field("agentMaxSlope", &NavigationMesh::agentMaxSlope_, 0.0f, 90.0f);
    t.Field("tileSize", &NavigationMesh::tileSize_, k.minTileSize, k.maxTileSize);
    t.Field("maxObstacles", &NavigationMesh::maxObstacles_, 1, k.maxObstacles);
    t.Field("maxAgents", &NavigationMesh::maxAgents_, 1, k.maxAgents);
}

NavBuildSettings NavigationMesh::settings() const {
    // The braces fill the struct by position, so this order must match the one it expects;
    // neighbours share a type, and a swapped pair would still compile.
    return {cellSize_,      cellHeight_, agentHeight_,  agentRadius_, agentMaxClimb_,
            agentMaxSlope_, tileSize_,   maxObstacles_, maxAgents_};
}

void NavigationMesh::Rebuild(const NavBuildSettings& s) {
    cellSize_ = s.cellSize;
    cellHeight_ = s.cellHeight;
    agentHeight_ = s.agentHeight;
    agentRadius_ = s.agentRadius;
    agentMaxClimb_ = s.agentMaxClimb;
    agentMaxSlope_ = s.agentMaxSlope;
    tileSize_ = s.tileSize;
    maxObstacles_ = s.maxObstacles;
    maxAgents_ = s.maxAgents;
    // The fields are stored before building, so settings() keeps reporting what this world was
    // built with.
    NavWorld::Build(gameObject().scene(), settings());
}

void NavigationMesh::OnCreate() {
    NavWorld::Build(gameObject().scene(), settings());
}

}  // namespace rg
