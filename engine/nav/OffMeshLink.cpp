/*
 * Keeps one off-mesh connection in a navigation world matched to the positions of two marker
 * objects. Enabling, the setters and BeforeStep all go through Link, which drops the old
 * connection before adding a new one. What was added is recorded in binding_, handle_ and
 * linkedVersion_, and Unlink and the staleness test work from that record.
 */
#include "engine/nav/OffMeshLink.h"

#include <algorithm>

#include "engine/content/ValueRanges.h"
#include "engine/core/Engine.h"

namespace rg {

RG_REGISTER_COMPONENT(OffMeshLink, "OffMeshLink") {
    t.Field("start", &OffMeshLink::start_);
    t.Field("end", &OffMeshLink::end_);
    t.Field("bidirectional", &OffMeshLink::bidirectional_);
    t.Field("radius", &OffMeshLink::radius_, 0.0f, ranges::kMaxRadius);
}

void OffMeshLink::SetEnds(ObjectRef start, ObjectRef end) {
    start_ = start;
    end_ = end;
    if (isActiveAndEnabled()) {
        Link();
    }
}

void OffMeshLink::SetBidirectional(bool both) {
    bidirectional_ = both;
    if (isActiveAndEnabled()) {
        Link();
    }
}

void OffMeshLink::OnEnable() {
    NavigationSystem::Of(engine()).Add(*this);
    Link();
}

void OffMeshLink::OnDisable() {
    Unlink();
    if (auto* system = engine().GetSystem<NavigationSystem>()) {
        system->Remove(*this);
    }
}

// Takes the larger of the two transform versions, so 7 and 12 give 12; a missing end counts as 0.
uint64_t OffMeshLink::EndsVersion() const {
    uint64_t v = 0;
    if (start_) {
        v = std::max(v, start_->transform().version());
    }
    if (end_) {
        v = std::max(v, end_->transform().version());
    }
    return v;
}

void OffMeshLink::Link() {
    Unlink();
    if (!start_ || !end_) {
        return;  // a link needs both ends
    }
    auto* system = engine().GetSystem<NavigationSystem>();
    // WorldFor also fills binding_, which Unlink and BeforeStep resolve later; without a world
    // handle_ stays kNone.
    NavWorld* world = system ? system->WorldFor(gameObject(), binding_) : nullptr;
    if (!world) {
        return;
    }
    NavLinkDef def;
    def.start = start_->transform().position();
    def.end = end_->transform().position();
    def.radius = radius_;
    def.bidirectional = bidirectional_;
    handle_ = world->AddLink(def);
    linkedVersion_ = EndsVersion();
}

void OffMeshLink::Unlink() {
    auto* system = engine().GetSystem<NavigationSystem>();
    // A world that is gone or was built anew no longer holds this link, so then only the local
    // record is cleared.
    if (NavWorld* world = system ? system->Resolve(binding_) : nullptr) {
        world->RemoveLink(handle_);
    }
    handle_ = NavWorld::kNone;
    binding_ = {};
}

void OffMeshLink::BeforeStep() {
    auto* system = engine().GetSystem<NavigationSystem>();
    const bool inWorld = system && system->Resolve(binding_);
    if (!inWorld || EndsVersion() != linkedVersion_) {
        Link();
    }
}

}  // namespace rg
