/*
 * Ties a component's transform to an agent in a navigation crowd. The component keeps the wished
 * destination and the movement settings, while the world reached through binding_ and handle_ does
 * the planning and moving. Bind creates the crowd agent and Unbind removes it; BeforeStep repairs
 * the binding or follows an outside move, and AfterStep copies the result back. Since the wish
 * lives here, it survives a warp or a rebuilt world.
 */
#include "engine/nav/NavAgent.h"

#include <algorithm>

#include "engine/content/ValueRanges.h"
#include "engine/core/Engine.h"
#include "engine/math/Rotation.h"

namespace rg {

RG_REGISTER_COMPONENT(NavAgent, "NavAgent") {
    t.Field("speed", &NavAgent::speed_, 0.0f, ranges::kMaxSpeed);
    t.Field("acceleration", &NavAgent::acceleration_);
    t.Field("radius", &NavAgent::radius_, 0.0f, ranges::kMaxRadius);
    t.Field("height", &NavAgent::height_, 0.0f, ranges::kMaxRadius);
    t.Field("stopped", &NavAgent::stopped_);
    t.Field("angularSpeed", &NavAgent::angularSpeed_, 0.0f, ranges::kMaxAngularSpeed);
}

void NavAgent::OnEnable() {
    NavigationSystem::Of(engine()).Add(*this);
    Bind();
}

void NavAgent::OnDisable() {
    Unbind();
    if (auto* system = engine().GetSystem<NavigationSystem>()) {
        system->Remove(*this);
    }
}

// Looks the world up again on each call instead of keeping a pointer, so a world that has been
// replaced shows up as null. Callers have to test the result before they use handle_.
NavWorld* NavAgent::World() const {
    auto* system = engine().GetSystem<NavigationSystem>();
    return system && handle_ != NavWorld::kNone ? system->Resolve(binding_) : nullptr;
}

NavWorld::AgentParams NavAgent::Params() const {
    return {radius_, height_, speed_, acceleration_};
}

bool NavAgent::Bind() {
    if (World()) {
        return true;
    }
    // A handle left from a world that no longer resolves means nothing in the next one, so it is
    // cleared before joining.
    handle_ = NavWorld::kNone;
    auto* system = engine().GetSystem<NavigationSystem>();
    NavWorld* world = system ? system->WorldFor(gameObject(), binding_) : nullptr;
    if (!world) {
        return false;
    }
    handle_ = world->AddAgent(transform().position(), Params());
    if (handle_ == NavWorld::kNone) {
        return false;
    }
    // A new crowd agent has no target, so a destination kept from before the bind is sent again
    // here.
    RequestTarget(*world);
    AfterStep();  // the agent stands on the mesh from the start
    return true;
}

void NavAgent::Unbind() {
    if (NavWorld* world = World()) {
        world->RemoveAgent(handle_);
    }
    handle_ = NavWorld::kNone;
    binding_ = {};
}

// Sends the crowd what the flags say. Stopping clears only the crowd's target; destination_ stays,
// so walking on can ask for it again.
void NavAgent::RequestTarget(NavWorld& world) {
    if (hasDestination_ && !stopped_) {
        world.SetAgentTarget(handle_, destination_);
    } else {
        world.ClearAgentTarget(handle_);
    }
}

bool NavAgent::SetDestination(const Vec3& target) {
    // Stored before any check, so a disabled agent or one without a world still sends it at its
    // next successful Bind.
    destination_ = target;
    hasDestination_ = true;
    if (!isActiveAndEnabled() || !Bind()) {
        return false;
    }
    // Bind returning true means World() resolves, so the dereference needs no test of its own.
    NavWorld& world = *World();
    Vec3 onMesh;
    if (!world.NearestPoint(target, onMesh)) {
        return false;
    }
    RequestTarget(world);
    return true;
}

void NavAgent::ResetPath() {
    hasDestination_ = false;
    if (NavWorld* world = World()) {
        world->ClearAgentTarget(handle_);
    }
}

void NavAgent::SetSpeed(float metersPerSecond) {
    speed_ = std::max(metersPerSecond, 0.0f);
    if (NavWorld* world = World()) {
        world->SetAgentParams(handle_, Params());
    }
}

void NavAgent::SetAcceleration(float metersPerSecondSquared) {
    acceleration_ = std::max(metersPerSecondSquared, 0.0f);
    if (NavWorld* world = World()) {
        world->SetAgentParams(handle_, Params());
    }
}

void NavAgent::SetRadius(float meters) {
    radius_ = std::max(meters, 0.01f);
    if (NavWorld* world = World()) {
        world->SetAgentParams(handle_, Params());
    }
}

void NavAgent::SetStopped(bool stopped) {
    // An unchanged flag returns early, so repeated calls do not request the same target again.
    if (stopped == stopped_) {
        return;
    }
    stopped_ = stopped;
    if (NavWorld* world = World()) {
        RequestTarget(*world);
    }
}

float NavAgent::remainingDistance() const {
    NavWorld* world = World();
    if (!hasDestination_) {
        return 0;
    }
    if (!world) {
        return std::numeric_limits<float>::infinity();
    }
    // A stopped agent has no target in the crowd, so the length is measured from where the object
    // stands.
    if (stopped_) {
        return world->PathLength(transform().position(), destination_);
    }
    return world->AgentRemainingDistance(handle_);
}

bool NavAgent::hasPath() const {
    NavWorld* world = World();
    if (!world || !hasDestination_) {
        return false;
    }
    return stopped_ || world->AgentHasPath(handle_);
}

bool NavAgent::pathPending() const {
    NavWorld* world = World();
    return world && hasDestination_ && !stopped_ && world->AgentPathPending(handle_);
}

bool NavAgent::isOnOffMeshLink() const {
    NavWorld* world = World();
    return world && world->AgentOnLink(handle_);
}

bool NavAgent::isOnNavMesh() const {
    return World() != nullptr;
}

Vec3 NavAgent::velocity() const {
    NavWorld* world = World();
    return world ? world->AgentVelocity(handle_) : Vec3(0);
}

bool NavAgent::Warp(const Vec3& position) {
    // Leaving first makes Bind add a fresh agent at the new position; with the old handle still
    // valid it would return early and move nothing.
    Unbind();
    transform().SetPosition(position);
    return isActiveAndEnabled() && Bind();
}

void NavAgent::BeforeStep() {
    if (!World()) {
        handle_ = NavWorld::kNone;
        Bind();  // the world may have been built or rebuilt since
        return;
    }
    if (transform().version() != writtenVersion_) {
        Warp(transform().position());  // moved from outside: a teleport
    }
}

void NavAgent::AfterStep() {
    if (NavWorld* world = World()) {
        transform().SetPosition(world->AgentPosition(handle_));
        TurnToVelocity(world->AgentVelocity(handle_));
        // Read after both writes above, so that the agent's own changes do not look like an
        // outside move to the next BeforeStep.
        writtenVersion_ = transform().version();
    }
}

void NavAgent::TurnToVelocity(const Vec3& velocity) {
    const Vec3 flat(velocity.x, 0, velocity.z);
    // The length test also keeps a zero vector from normalize. Climbing does not count: a velocity
    // of (0.2, 5, 0.2) has a flat length of about 0.28, under 0.3, so the facing stays.
    if (angularSpeed_ <= 0 || glm::length(flat) < kTurnMinSpeed) {
        return;
    }
    // The turn is limited per fixed step: 180 degrees per second with a step of 0.02 s allows 3.6
    // degrees.
    const auto step = static_cast<float>(engine().time().fixedDeltaTime);
    transform().SetRotation(RotateTowards(
        transform().rotation(), LookRotation(glm::normalize(flat)), angularSpeed_ * step));
}

}  // namespace rg
