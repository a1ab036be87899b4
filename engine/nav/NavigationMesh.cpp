#include "engine/nav/NavigationMesh.h"

#include "engine/core/GameObject.h"
#include "engine/nav/NavWorld.h"

namespace rg {

RG_REGISTER_COMPONENT(NavigationMesh, "NavigationMesh") {
    t.Field("cellSize", &NavigationMesh::cellSize_);
    t.Field("cellHeight", &NavigationMesh::cellHeight_);
    t.Field("agentHeight", &NavigationMesh::agentHeight_);
    t.Field("agentRadius", &NavigationMesh::agentRadius_);
    t.Field("agentMaxClimb", &NavigationMesh::agentMaxClimb_);
    t.Field("agentMaxSlope", &NavigationMesh::agentMaxSlope_);
    t.Field("tileSize", &NavigationMesh::tileSize_);
    t.Field("maxObstacles", &NavigationMesh::maxObstacles_);
    t.Field("maxAgents", &NavigationMesh::maxAgents_);
}

NavBuildSettings NavigationMesh::settings() const {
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
    NavWorld::Build(gameObject().scene(), settings());
}

void NavigationMesh::OnCreate() {
    NavWorld::Build(gameObject().scene(), settings());
}

}  // namespace rg
