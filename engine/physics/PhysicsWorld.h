#pragma once
// The one physics world for every loaded scene. Colliders and rigid bodies register themselves
// while they are live; the world steps the simulation at each physics step of the frame loop,
// writes dynamic bodies back into their transforms, raises trigger-enter events, and answers
// queries. Queries always see the transforms as they are now: a collider moved or re-parented
// earlier in the same frame is hit at its new place.
#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/core/Handle.h"
#include "engine/math/Types.h"
#include "engine/physics/DebugLines.h"
#include "engine/physics/QueryFilter.h"
#include "engine/physics/RaycastHit.h"

class btTypedConstraint;

namespace rg {

class Engine;
class GameObject;
class Collider;
class Rigidbody;
class Transform;

class PhysicsWorld : public FrameSystem {
  public:
    /// Gravity, in meters per second squared.
    static constexpr Vec3 kGravity{0.0f, -9.81f, 0.0f};
    /// Queries with no length limit stop at this distance, in meters.
    static constexpr float kMaxQueryDistance = 100000.0f;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Return the engine's physics world, adding one on first use.
    static PhysicsWorld& Of(Engine& engine);

    /// Return the nearest hit of a ray from `origin` along `direction` (any length, not zero),
    /// at most `maxDistance` meters; a miss has no collider.
    RaycastHit Raycast(const Vec3& origin, const Vec3& direction,
                       float maxDistance = kMaxQueryDistance, QueryFilter filter = {});
    /// Return the nearest collider a sphere of `radius` meets moving from `origin` along
    /// `direction` up to `maxDistance`; colliders the sphere already overlaps at the start are
    /// not hit (as a ray starting inside a shape does not hit it).
    RaycastHit SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                          float maxDistance = kMaxQueryDistance, QueryFilter filter = {});
    /// Return every collider the moving sphere meets, nearest first, one hit per collider.
    /// Colliders overlapping the sphere at the start come first, with distance 0. A length of 0
    /// is a sphere overlap.
    std::vector<RaycastHit> SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                          float maxDistance = kMaxQueryDistance,
                                          QueryFilter filter = {});
    /// Return every collider within `radius` of `center` (touching at exactly the radius counts),
    /// in the order colliders were enabled.
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, QueryFilter filter = {});

    /// Return line pairs outlining every live collider (for a debug view).
    DebugLines ColliderLines() const;

    /// Step 3: push transforms, step the simulation, write bodies back, raise trigger-enter.
    void PhysicsStep(double step) override;
    /// Return the number of live colliders.
    size_t colliderCount() const { return colliders_.size(); }

    // Called by the components while they are live.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void RebuildCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void UpdateBodySettings(Rigidbody& body);
    /// Return the live body a collider moves with, or null.
    Rigidbody* BodyOf(const Collider& collider);

    /// Put a Bullet constraint between two live bodies into the simulation; the caller keeps
    /// owning it. The two bodies do not collide with each other while it is in. When either body
    /// leaves the world the constraint is taken out first, so Bullet never reaches a freed body.
    void AddConstraint(btTypedConstraint& constraint);
    /// Take a constraint out of the simulation (nothing happens when it is not in).
    void RemoveConstraint(btTypedConstraint& constraint);
    /// Return whether a constraint is in the simulation.
    bool HasConstraint(const btTypedConstraint& constraint) const;

  private:
    struct Bullet;
    struct ColliderEntry;
    struct BodyEntry;

    /// Bring the query world up to date with the scene before a query or step.
    void Sync();
    void SyncStructure();
    /// Have the next structure pass look at `entry` again (its body or kind may have changed).
    void MarkDirty(ColliderEntry& entry);
    /// Mark every live collider on `root` and below it.
    void MarkBranchDirty(const Transform& root);
    void SyncCollider(ColliderEntry& entry, bool reparented);
    void BuildBodyShape(BodyEntry& body);
    void PushBodies();
    void WriteBackBodies();
    void RaiseTriggerEvents();
    Rigidbody* ResolveBody(const Collider& collider) const;
    std::vector<Collider*> Overlapping(const Vec3& center, float radius, const QueryFilter& filter,
                                       std::vector<RaycastHit>* hits);
    void DeliverTriggerEnter(Collider& self, Collider& other);

  public:
    /// Return whether a query with `filter` may touch `c`.
    static bool Accepts(const Collider& c, const QueryFilter& filter);

  private:
    Engine* engine_;
    std::unique_ptr<Bullet> bullet_;
    std::unordered_map<const Collider*, std::unique_ptr<ColliderEntry>> colliders_;
    std::unordered_map<const Rigidbody*, std::unique_ptr<BodyEntry>> bodies_;
    // The same entries in the order they went live. Every walk that hands them to Bullet goes in
    // this order: the maps' order follows where the heap put the components, which differs from
    // run to run, and Bullet's results depend on the order it is given its objects.
    std::vector<ColliderEntry*> colliderOrder_;
    std::vector<BodyEntry*> bodyOrder_;
    // Live colliders by object, for the moved transforms the engine logs.
    std::unordered_map<const GameObject*, std::vector<ColliderEntry*>> byObject_;
    // Objects carrying a live body, with how many bodies each.
    std::unordered_map<const GameObject*, int> bodyObjects_;
    uint64_t nextSequence_ = 0;
    uint64_t syncedReparents_ = 0;
    bool structureDirty_ = false;
    // Colliders the next structure pass looks at; the rest keep the body and kind they have.
    std::vector<ColliderEntry*> dirtyEntries_;
    double lastStep_ = 0.02;
    std::vector<btTypedConstraint*> constraints_;  // owned by their callers
    // Pairs (lower id first) of colliders touching at the last step, one of them a trigger.
    std::set<std::pair<uint64_t, uint64_t>> touching_;
};

}  // namespace rg
