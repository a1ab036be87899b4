#pragma once
// A link agents may take between two points of the navigation mesh that no walkable surface
// joins (a jump down, a ladder). The points are the positions of its start and end objects,
// which should lie on the walkable surface; moving either re-links.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/nav/NavWorld.h"
#include "engine/nav/NavigationSystem.h"

namespace rg {

class OffMeshLink : public Component {
  public:
    /// Set the objects marking the two ends.
    void SetEnds(ObjectRef start, ObjectRef end);
    ObjectRef start() const { return start_; }
    ObjectRef end() const { return end_; }
    /// Return whether agents may cross from end to start as well.
    bool bidirectional() const { return bidirectional_; }
    void SetBidirectional(bool both);
    /// Return whether the link is part of a navigation mesh right now.
    bool isLinked() const { return handle_ != NavWorld::kNone; }

    RG_COMPONENT(OffMeshLink)
    friend class NavigationSystem;

    void OnEnable() override;
    void OnDisable() override;
    void Link();
    void Unlink();
    void BeforeStep();
    uint64_t EndsVersion() const;

    ObjectRef start_;
    ObjectRef end_;
    bool bidirectional_ = true;
    float radius_ = 0.5f;

    NavBinding binding_;
    NavWorld::Handle handle_ = NavWorld::kNone;
    uint64_t linkedVersion_ = 0;
};

}  // namespace rg
