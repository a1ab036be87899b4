#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <limits>
#include <map>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/DebugLines.h"
#include "engine/physics/Rigidbody.h"

namespace rg {

namespace {

/// Contacts closer than this count as touching, in meters (so touching at exactly a radius
/// counts despite float rounding).
constexpr float kTouchTolerance = 1e-4f;

// Broadphase groups of the query world: trigger pairs are the only ones it needs to find, so
// solid colliders only pair with triggers.
constexpr int kSolidGroup = 1;
constexpr int kTriggerGroup = 2;

btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
Quat FromBt(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

/// Return the world pose of a collider's shape: its object's rotation at its offset centre.
btTransform ShapePose(const Collider& c) {
    const Transform& t = c.transform();
    return btTransform(ToBt(t.rotation()), ToBt(t.TransformPoint(c.center())));
}

btTransform ObjectPose(const Transform& t) {
    return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

const Collider* ColliderOf(const btCollisionObject* o) {
    return o ? static_cast<const Collider*>(o->getUserPointer()) : nullptr;
}

bool SamePose(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-12f &&
           std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-7f;
}

/// Collects Bullet's debug lines into a DebugLines.
class LineCollector : public btIDebugDraw {
  public:
    /// Send the lines to `out` (null: drop them).
    void SetOutput(DebugLines* out) { out_ = out; }
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
        if (out_) {
            out_->Add(FromBt(from), FromBt(to), Color{color.x(), color.y(), color.z(), 1});
        }
    }
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int,
                          const btVector3&) override {}
    void reportErrorWarning(const char*) override {}
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int mode) override { mode_ = mode; }
    int getDebugMode() const override { return mode_; }

  private:
    DebugLines* out_ = nullptr;
    int mode_ = DBG_DrawWireframe;
};

/// Bullet's pools of contact manifolds and pair algorithms. Its defaults (4,096 each, about 4 MB
/// written up front) are far above what a level keeps at once; past the pool Bullet allocates
/// from the heap, so this bounds nothing but the up-front memory.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
}

/// The trigger pass's narrow phase: a pair of which neither collider moved since the last pass
/// keeps the contacts it had, since they cannot have changed. Each pass stamps every query
/// object's move count into its second user index.
void KeptPairNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                          const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (pair.m_algorithm && a->getUpdateRevisionInternal() == a->getUserIndex2() &&
        b->getUpdateRevisionInternal() == b->getUserIndex2()) {
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

/// The query world's broadphase. Its pairs serve only the trigger pass, so every pair it may
/// keep has a trigger in it, and levels hold a few triggers among many solid colliders. Bullet's
/// own pass walks every moved collider against every other (each animated hitbox against the
/// ground under it) only to throw the solid pairs away; this one finds the same pairs from the
/// triggers' side: each trigger against the moved colliders, and a moved trigger against every
/// collider, leaf volumes intersecting as Bullet tests them.
class TriggerPairBroadphase : public btDbvtBroadphase {
  public:
    void calculateOverlappingPairs(btDispatcher* dispatcher) override {
        // Bullet's upkeep as it stands (tree optimisation, colliders at rest moved to the fixed
        // tree) and a cleanup of pairs whose volumes parted over all pairs, as Bullet's runs
        // after a pass that met more leaves than there are pairs; without its own search.
        m_deferedcollide = false;
        m_newpairs = std::numeric_limits<int>::max();
        collide(dispatcher);
        m_deferedcollide = true;
        for (btDbvtProxy* p = m_stageRoots[STAGECOUNT]; p; p = p->links[1]) {
            if (IsTrigger(*p)) {
                Search(*p, /*moved=*/false);
            }
        }
        for (int stage = 0; stage < STAGECOUNT; ++stage) {
            for (btDbvtProxy* p = m_stageRoots[stage]; p; p = p->links[1]) {
                if (IsTrigger(*p)) {
                    Search(*p, /*moved=*/true);
                }
            }
        }
        performDeferredRemoval(dispatcher);
    }

  private:
    struct PairWith : btDbvt::ICollide {
        btOverlappingPairCache* cache = nullptr;
        btDbvtProxy* trigger = nullptr;
        void Process(const btDbvtNode* leaf) override {
            auto* other = static_cast<btDbvtProxy*>(leaf->data);
            if (other != trigger) {
                cache->addOverlappingPair(trigger, other);
            }
        }
    };
    static bool IsTrigger(const btDbvtProxy& p) {
        return (p.m_collisionFilterGroup & kTriggerGroup) != 0;
    }
    /// Pair a trigger with the moved colliders its volume meets, and with the resting ones too
    /// when it moved itself (resting pairs were found while one of them last moved).
    void Search(btDbvtProxy& trigger, bool moved) {
        PairWith pair;
        pair.cache = m_paircache;
        pair.trigger = &trigger;
        m_sets[DYNAMIC_SET].collideTV(m_sets[DYNAMIC_SET].m_root, trigger.leaf->volume, pair);
        if (moved) {
            m_sets[FIXED_SET].collideTV(m_sets[FIXED_SET].m_root, trigger.leaf->volume, pair);
        }
    }
};

/// The simulation world. Bullet damps and integrates every dynamic body on each step, asleep or
/// not; a sleeping body has no velocity (Bullet clears it on every step it sleeps), and the pose
/// that pass works out is read only once the body is awake again, after the pass has run for it.
/// The bricks of a standing wall sleep for the whole level, dozens of them; skip them.
class SimulationWorld : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  protected:
    void predictUnconstraintMotion(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody& body = *m_nonStaticRigidBodies[i];
            if (!body.isStaticOrKinematicObject() && body.isActive()) {
                body.applyDamping(timeStep);
                body.predictIntegratedTransform(timeStep, body.getInterpolationWorldTransform());
            }
        }
    }
};

}  // namespace

struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration config{PoolSizes()};
    // The simulation: static solid colliders and rigid bodies.
    btCollisionDispatcher simDispatcher{&config};
    btDbvtBroadphase simBroadphase;
    btSequentialImpulseConstraintSolver solver;
    SimulationWorld sim{&simDispatcher, &simBroadphase, &solver, &config};
    // Queries and triggers: one object per live collider at its transform's pose. Kept apart
    // from the simulation so a query names the collider it hit, not a body's compound shape.
    btCollisionDispatcher queryDispatcher{&config};
    TriggerPairBroadphase queryBroadphase;
    btCollisionWorld query{&queryDispatcher, &queryBroadphase, &config};
    LineCollector lines;
};

struct PhysicsWorld::ColliderEntry {
    Collider* collider = nullptr;
    uint64_t sequence = 0;  // order of enabling; sorts ties and names pairs
    std::unique_ptr<btCollisionShape> shape;
    Vec3 shapeScale{1, 1, 1};
    btCollisionObject queryObject;
    std::unique_ptr<btCollisionObject> staticObject;  // in the simulation when static and solid
    Rigidbody* body = nullptr;                        // the live body it moves with
    bool inCompound = false;
    uint64_t syncedVersion = UINT64_MAX;
};

struct PhysicsWorld::BodyEntry {
    Rigidbody* rigidbody = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderEntry*> parts;
    bool shapeDirty = true;
    uint64_t writtenVersion = UINT64_MAX;
};

PhysicsWorld::PhysicsWorld() : engine_(Engine::TryCurrent()), bullet_(std::make_unique<Bullet>()) {
    bullet_->sim.setGravity(ToBt(kGravity));
    // Every moved object's bounds are updated when it is synced; static ones need no pass.
    bullet_->query.setForceUpdateAllAabbs(false);
    // Pairs matter only for the trigger pass after each step, so a moved collider's new pairs
    // are found there, once, rather than on every move between queries.
    bullet_->queryBroadphase.m_deferedcollide = true;
    // Likewise the simulation finds its pairs once per step, not on each static collider's move,
    // and updates the bounds of awake bodies only.
    bullet_->simBroadphase.m_deferedcollide = true;
    bullet_->sim.setForceUpdateAllAabbs(false);
    bullet_->queryDispatcher.setNearCallback(KeptPairNearCallback);
}

PhysicsWorld::~PhysicsWorld() {
    // Components normally leave before the world goes; take out whatever is left so Bullet
    // never points at freed objects.
    for (btTypedConstraint* c : constraints_) {
        bullet_->sim.removeConstraint(c);
    }
    constraints_.clear();
    for (BodyEntry* entry : bodyOrder_) {
        bullet_->sim.removeRigidBody(entry->body.get());
        entry->rigidbody->body_ = nullptr;
    }
    for (ColliderEntry* entry : colliderOrder_) {
        bullet_->query.removeCollisionObject(&entry->queryObject);
        if (entry->staticObject) {
            bullet_->sim.removeCollisionObject(entry->staticObject.get());
        }
    }
}

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
    if (auto* world = engine.GetSystem<PhysicsWorld>()) {
        return *world;
    }
    return engine.AddSystem(std::make_unique<PhysicsWorld>());
}

bool PhysicsWorld::Accepts(const Collider& c, const QueryFilter& filter) {
    if (c.isTrigger() && filter.triggers == TriggerRule::Ignore) {
        return false;
    }
    return (filter.layerMask & LayerBit(c.gameObject().layer())) != 0;
}

// --- Registration -----------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& collider) {
    if (colliders_.count(&collider)) {
        return;
    }
    auto entry = std::make_unique<ColliderEntry>();
    entry->collider = &collider;
    entry->sequence = nextSequence_++;
    entry->shapeScale = glm::abs(collider.transform().lossyScale());
    entry->shape = collider.CreateShape(entry->shapeScale);
    entry->queryObject.setCollisionShape(entry->shape.get());
    entry->queryObject.setUserPointer(&collider);
    entry->queryObject.setWorldTransform(ShapePose(collider));
    entry->syncedVersion = collider.transform().version();
    collider.transform().Watch();
    byObject_[&collider.gameObject()].push_back(entry.get());
    const int group = collider.isTrigger() ? kTriggerGroup : kSolidGroup;
    const int mask = collider.isTrigger() ? btBroadphaseProxy::AllFilter : kTriggerGroup;
    bullet_->query.addCollisionObject(&entry->queryObject, group, mask);
    colliderOrder_.push_back(entry.get());
    MarkDirty(*entry);
    colliders_.emplace(&collider, std::move(entry));
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    auto it = colliders_.find(&collider);
    if (it == colliders_.end()) {
        return;
    }
    ColliderEntry& entry = *it->second;
    // A body's compound points at this shape: take the shape out before it is freed.
    if (entry.inCompound && entry.body) {
        if (auto b = bodies_.find(entry.body); b != bodies_.end()) {
            b->second->compound->removeChildShape(entry.shape.get());
            std::erase(b->second->parts, &entry);
            b->second->shapeDirty = true;
        }
    }
    bullet_->query.removeCollisionObject(&entry.queryObject);
    if (entry.staticObject) {
        bullet_->sim.removeCollisionObject(entry.staticObject.get());
    }
    collider.transform().Unwatch();
    if (auto o = byObject_.find(&collider.gameObject()); o != byObject_.end()) {
        std::erase(o->second, &entry);
        if (o->second.empty()) {
            byObject_.erase(o);
        }
    }
    std::erase(colliderOrder_, &entry);
    std::erase(dirtyEntries_, &entry);
    colliders_.erase(it);
    structureDirty_ = true;  // the body it was part of is rebuilt
}

void PhysicsWorld::RebuildCollider(Collider& collider) {
    RemoveCollider(collider);
    AddCollider(collider);
}

void PhysicsWorld::AddBody(Rigidbody& rigidbody) {
    if (bodies_.count(&rigidbody)) {
        return;
    }
    auto entry = std::make_unique<BodyEntry>();
    entry->rigidbody = &rigidbody;
    entry->compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(rigidbody.mass_, nullptr, entry->compound.get());
    entry->body = std::make_unique<btRigidBody>(info);
    entry->body->setWorldTransform(ObjectPose(rigidbody.transform()));
    entry->body->setInterpolationWorldTransform(entry->body->getWorldTransform());
    entry->body->setLinearVelocity(ToBt(rigidbody.pendingVelocity_));
    entry->body->setAngularVelocity(ToBt(rigidbody.pendingAngularVelocity_));
    entry->writtenVersion = rigidbody.transform().version();
    rigidbody.body_ = entry->body.get();
    bodyOrder_.push_back(entry.get());
    bodies_.emplace(&rigidbody, std::move(entry));
    ++bodyObjects_[&rigidbody.gameObject()];
    UpdateBodySettings(rigidbody);
    MarkBranchDirty(rigidbody.transform());
}

void PhysicsWorld::RemoveBody(Rigidbody& rigidbody) {
    auto it = bodies_.find(&rigidbody);
    if (it == bodies_.end()) {
        return;
    }
    BodyEntry& entry = *it->second;
    // Constraints on the body go first: removing one touches both of its bodies.
    std::erase_if(constraints_, [&](btTypedConstraint* c) {
        if (&c->getRigidBodyA() != entry.body.get() && &c->getRigidBodyB() != entry.body.get()) {
            return false;
        }
        bullet_->sim.removeConstraint(c);
        return true;
    });
    rigidbody.pendingVelocity_ = FromBt(entry.body->getLinearVelocity());
    rigidbody.pendingAngularVelocity_ = FromBt(entry.body->getAngularVelocity());
    bullet_->sim.removeRigidBody(entry.body.get());
    for (ColliderEntry* part : entry.parts) {
        part->inCompound = false;
    }
    for (ColliderEntry* ce : colliderOrder_) {
        if (ce->body == &rigidbody) {
            ce->body = nullptr;
            MarkDirty(*ce);
        }
    }
    rigidbody.body_ = nullptr;
    std::erase(bodyOrder_, &entry);
    bodies_.erase(it);
    if (auto o = bodyObjects_.find(&rigidbody.gameObject()); o != bodyObjects_.end()) {
        if (--o->second <= 0) {
            bodyObjects_.erase(o);
        }
    }
    MarkBranchDirty(rigidbody.transform());
}

void PhysicsWorld::UpdateBodySettings(Rigidbody& rigidbody) {
    auto it = bodies_.find(&rigidbody);
    if (it == bodies_.end()) {
        return;
    }
    btRigidBody& body = *it->second->body;
    if (body.isInWorld()) {
        bullet_->sim.removeRigidBody(&body);
    }
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (rigidbody.isKinematic_) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        // Bullet derives a kinematic body's velocity from its moves only while it is awake.
        body.setActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        if (it->second->compound->getNumChildShapes() > 0) {
            it->second->compound->calculateLocalInertia(rigidbody.mass_, inertia);
        } else {
            // No shape yet: inertia of a 1 m ball, so the body still turns sensibly.
            inertia = btVector3(1, 1, 1) * (0.1f * rigidbody.mass_);
        }
        body.setMassProps(rigidbody.mass_, inertia);
        body.forceActivationState(ACTIVE_TAG);
    }
    body.setCollisionFlags(flags);
    // World gravity would overwrite a body's own gravity when it is added; opt out of it.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(rigidbody.useGravity_ ? ToBt(kGravity) : btVector3(0, 0, 0));
    const Freeze f = rigidbody.constraints_;
    body.setLinearFactor(btVector3(HasFreeze(f, Freeze::PositionX) ? 0 : 1,
                                   HasFreeze(f, Freeze::PositionY) ? 0 : 1,
                                   HasFreeze(f, Freeze::PositionZ) ? 0 : 1));
    body.setAngularFactor(btVector3(HasFreeze(f, Freeze::RotationX) ? 0 : 1,
                                    HasFreeze(f, Freeze::RotationY) ? 0 : 1,
                                    HasFreeze(f, Freeze::RotationZ) ? 0 : 1));
    body.updateInertiaTensor();
    bullet_->sim.addRigidBody(&body);
}

Rigidbody* PhysicsWorld::BodyOf(const Collider& collider) {
    if (structureDirty_) {
        SyncStructure();
    }
    auto it = colliders_.find(&collider);
    return it == colliders_.end() ? nullptr : it->second->body;
}

void PhysicsWorld::AddConstraint(btTypedConstraint& constraint) {
    if (HasConstraint(constraint)) {
        return;
    }
    bullet_->sim.addConstraint(&constraint, /*disableCollisionsBetweenLinkedBodies=*/true);
    constraints_.push_back(&constraint);
}

void PhysicsWorld::RemoveConstraint(btTypedConstraint& constraint) {
    if (!HasConstraint(constraint)) {
        return;
    }
    bullet_->sim.removeConstraint(&constraint);
    std::erase(constraints_, &constraint);
}

bool PhysicsWorld::HasConstraint(const btTypedConstraint& constraint) const {
    return std::find(constraints_.begin(), constraints_.end(), &constraint) != constraints_.end();
}

Rigidbody* PhysicsWorld::ResolveBody(const Collider& collider) const {
    for (const Transform* t = &collider.transform(); t; t = t->parent()) {
        if (!bodyObjects_.count(&t->gameObject())) {
            continue;
        }
        for (Rigidbody* rb : t->gameObject().GetComponents<Rigidbody>()) {
            if (bodies_.count(rb)) {
                return rb;
            }
        }
    }
    return nullptr;
}

// --- Keeping Bullet in step with the transforms -------------------------------------------------

void PhysicsWorld::MarkDirty(ColliderEntry& entry) {
    dirtyEntries_.push_back(&entry);
    structureDirty_ = true;
}

void PhysicsWorld::MarkBranchDirty(const Transform& root) {
    if (auto o = byObject_.find(&root.gameObject()); o != byObject_.end()) {
        for (ColliderEntry* entry : o->second) {
            MarkDirty(*entry);
        }
    }
    for (const Transform* child : root.children()) {
        MarkBranchDirty(*child);
    }
    structureDirty_ = true;
}

void PhysicsWorld::SyncStructure() {
    structureDirty_ = false;
    // Only the colliders marked since the last pass can have changed body or kind; they are
    // handed to Bullet in the order they went live, as a walk over all of them would.
    std::vector<ColliderEntry*> dirty = std::exchange(dirtyEntries_, {});
    std::sort(dirty.begin(), dirty.end(), [](const ColliderEntry* a, const ColliderEntry* b) {
        return a->sequence < b->sequence;
    });
    dirty.erase(std::unique(dirty.begin(), dirty.end()), dirty.end());
    for (ColliderEntry* entryPtr : dirty) {
        ColliderEntry& entry = *entryPtr;
        Rigidbody* body = ResolveBody(*entry.collider);
        const bool solid = !entry.collider->isTrigger();
        const bool part = solid && body && entry.collider->canBeDynamic();
        const bool isStatic = solid && !body;
        if (body != entry.body || part != entry.inCompound) {
            if (entry.inCompound && entry.body) {
                BodyEntry& old = *bodies_.at(entry.body);
                old.compound->removeChildShape(entry.shape.get());
                std::erase(old.parts, &entry);
                old.shapeDirty = true;
            }
            entry.inCompound = false;
            entry.body = body;
            if (part) {
                BodyEntry& b = *bodies_.at(body);
                b.parts.push_back(&entry);
                b.shapeDirty = true;
                entry.inCompound = true;
            }
        }
        if (isStatic && !entry.staticObject) {
            entry.staticObject = std::make_unique<btCollisionObject>();
            entry.staticObject->setCollisionShape(entry.shape.get());
            entry.staticObject->setUserPointer(entry.collider);
            entry.staticObject->setWorldTransform(ShapePose(*entry.collider));
            // Static as Bullet's own static bodies are: no island merging through the ground,
            // and no bounds pass over it at each step (a moved one is updated when synced).
            entry.staticObject->setCollisionFlags(entry.staticObject->getCollisionFlags() |
                                                  btCollisionObject::CF_STATIC_OBJECT);
            entry.staticObject->setActivationState(ISLAND_SLEEPING);
            bullet_->sim.addCollisionObject(
                entry.staticObject.get(), btBroadphaseProxy::StaticFilter,
                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        } else if (!isStatic && entry.staticObject) {
            bullet_->sim.removeCollisionObject(entry.staticObject.get());
            entry.staticObject.reset();
        }
    }
    for (BodyEntry* body : bodyOrder_) {
        if (body->shapeDirty) {
            BuildBodyShape(*body);
        }
    }
}

void PhysicsWorld::BuildBodyShape(BodyEntry& body) {
    body.shapeDirty = false;
    // Parts in enabling order, so the compound is the same whatever the map's order.
    std::sort(
        body.parts.begin(), body.parts.end(),
        [](const ColliderEntry* a, const ColliderEntry* b) { return a->sequence < b->sequence; });
    auto compound = std::make_unique<btCompoundShape>();
    const btTransform inverse = ObjectPose(body.rigidbody->transform()).inverse();
    for (ColliderEntry* part : body.parts) {
        compound->addChildShape(inverse * ShapePose(*part->collider), part->shape.get());
    }
    // Bullet caches the shape's pairs and bounds: swap it while the body is out of the world.
    bullet_->sim.removeRigidBody(body.body.get());
    body.body->setCollisionShape(compound.get());
    body.compound = std::move(compound);
    UpdateBodySettings(*body.rigidbody);
}

void PhysicsWorld::SyncCollider(ColliderEntry& entry, bool reparented) {
    const Collider& c = *entry.collider;
    const uint64_t version = c.transform().version();
    if (version == entry.syncedVersion) {
        return;
    }
    entry.syncedVersion = version;  // a rescaled collider was rebuilt by the caller instead
    if (reparented && ResolveBody(c) != entry.body) {
        MarkDirty(entry);  // re-parented onto or off a body
    }
    const btTransform pose = ShapePose(c);
    entry.queryObject.setWorldTransform(pose);
    bullet_->query.updateSingleAabb(&entry.queryObject);
    if (entry.staticObject) {
        entry.staticObject->setWorldTransform(pose);
        bullet_->sim.updateSingleAabb(entry.staticObject.get());
    }
    // A part on the body's own object moves only with the body: a new centre or scale rebuilds
    // it. A part below the body may have moved relative to it: move it in the compound.
    if (entry.inCompound && entry.body && &entry.body->gameObject() != &c.gameObject()) {
        BodyEntry& body = *bodies_.at(entry.body);
        const btTransform local = ObjectPose(entry.body->transform()).inverse() * pose;
        const auto at = std::find(body.parts.begin(), body.parts.end(), &entry);
        const int index = body.compound->getNumChildShapes() == static_cast<int>(body.parts.size())
                              ? static_cast<int>(at - body.parts.begin())
                              : -1;
        if (index >= 0 && !SamePose(body.compound->getChildTransform(index), local)) {
            body.compound->updateChildTransform(index, local);
        }
    }
}

void PhysicsWorld::Sync() {
    if (structureDirty_) {
        SyncStructure();
    }
    if (!engine_) {
        return;
    }
    // Only colliders whose transform (or an ancestor, or the chain of parents) changed since the
    // last sync; the engine logs them.
    const std::vector<Transform*> moved = engine_->TakeMovedTransforms();
    if (moved.empty()) {
        return;
    }
    const bool reparented = engine_->reparentCount() != syncedReparents_;
    syncedReparents_ = engine_->reparentCount();
    std::vector<ColliderEntry*> entries;
    for (Transform* t : moved) {
        if (auto it = byObject_.find(&t->gameObject()); it != byObject_.end()) {
            entries.insert(entries.end(), it->second.begin(), it->second.end());
        }
    }
    // Rebuilding a rescaled collider replaces its entry: collect those first.
    std::vector<Collider*> rescaled;
    for (ColliderEntry* entry : entries) {
        const Vec3 scale = glm::abs(entry->collider->transform().lossyScale());
        if (glm::any(glm::greaterThan(glm::abs(scale - entry->shapeScale), Vec3(1e-6f)))) {
            rescaled.push_back(entry->collider);
        } else {
            SyncCollider(*entry, reparented);
        }
    }
    for (Collider* c : rescaled) {
        RebuildCollider(*c);
    }
    if (structureDirty_) {
        SyncStructure();
    }
}

void PhysicsWorld::PushBodies() {
    for (BodyEntry* entry : bodyOrder_) {
        Rigidbody& r = *entry->rigidbody;
        Transform& t = r.transform();
        if (r.hasMovePosition_ || r.hasMoveRotation_) {
            t.SetPositionAndRotation(r.hasMovePosition_ ? r.movePosition_ : t.position(),
                                     r.hasMoveRotation_ ? r.moveRotation_ : t.rotation());
            r.hasMovePosition_ = r.hasMoveRotation_ = false;
        }
        const uint64_t version = t.version();
        if (version == entry->writtenVersion) {
            continue;
        }
        entry->writtenVersion = version;
        btRigidBody& body = *entry->body;
        const btTransform pose = ObjectPose(t);
        // A kinematic body's velocity for this step is derived by Bullet from the old and new
        // pose; a dynamic one is teleported.
        body.setWorldTransform(pose);
        if (!r.isKinematic_) {
            body.setInterpolationWorldTransform(pose);
            body.activate(true);
        }
        bullet_->sim.updateSingleAabb(&body);
    }
}

void PhysicsWorld::WriteBackBodies() {
    // A body may sit below another body (the bones of a ragdoll). Parents are written first so
    // a child lands where its own body is, and versions are read only after every write, since
    // moving a parent changes the version of everything below it.
    std::vector<std::pair<int, BodyEntry*>> moved;
    for (BodyEntry* entry : bodyOrder_) {
        if (!entry->rigidbody->isKinematic_ && entry->body->isActive()) {
            int depth = 0;
            for (const Transform* t = entry->rigidbody->transform().parent(); t; t = t->parent()) {
                ++depth;
            }
            moved.emplace_back(depth, entry);
        }
    }
    std::sort(moved.begin(), moved.end(), [](const auto& a, const auto& b) {
        return a.first != b.first
                   ? a.first < b.first
                   : a.second->rigidbody->id().index < b.second->rigidbody->id().index;
    });
    for (auto& [depth, entry] : moved) {
        const btTransform& pose = entry->body->getWorldTransform();
        entry->rigidbody->transform().SetPositionAndRotation(FromBt(pose.getOrigin()),
                                                             FromBt(pose.getRotation()));
    }
    for (BodyEntry* entry : bodyOrder_) {
        if (!entry->rigidbody->isKinematic_ && entry->body->isActive()) {
            entry->writtenVersion = entry->rigidbody->transform().version();
        }
    }
}

void PhysicsWorld::PhysicsStep(double step) {
    lastStep_ = step;
    PushBodies();
    Sync();
    bullet_->sim.stepSimulation(static_cast<btScalar>(step), 0, static_cast<btScalar>(step));
    WriteBackBodies();
    Sync();
    RaiseTriggerEvents();
}

// --- Triggers ---------------------------------------------------------------------------------

void PhysicsWorld::RaiseTriggerEvents() {
    // The bounds of every moved collider were updated when it was synced, so only the pairs
    // and their contacts are brought up to date (the broadphase keeps its pairs between steps).
    bullet_->query.computeOverlappingPairs();
    bullet_->queryDispatcher.dispatchAllCollisionPairs(
        bullet_->queryBroadphase.getOverlappingPairCache(), bullet_->query.getDispatchInfo(),
        &bullet_->queryDispatcher);
    for (ColliderEntry* entry : colliderOrder_) {
        entry->queryObject.setUserIndex2(entry->queryObject.getUpdateRevisionInternal());
    }
    std::map<std::pair<uint64_t, uint64_t>, std::pair<Ref<Collider>, Ref<Collider>>> now;
    btDispatcher& dispatcher = *bullet_->query.getDispatcher();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
        const Collider* a = ColliderOf(m.getBody0());
        const Collider* b = ColliderOf(m.getBody1());
        if (!a || !b || (!a->isTrigger() && !b->isTrigger())) {
            continue;
        }
        bool touching = false;
        for (int p = 0; p < m.getNumContacts() && !touching; ++p) {
            touching = m.getContactPoint(p).getDistance() <= kTouchTolerance;
        }
        if (!touching) {
            continue;
        }
        uint64_t sa = colliders_.at(a)->sequence;
        uint64_t sb = colliders_.at(b)->sequence;
        if (sa > sb) {
            std::swap(sa, sb);
            std::swap(a, b);
        }
        now.emplace(std::make_pair(sa, sb),
                    std::make_pair(Ref<Collider>(const_cast<Collider*>(a)),
                                   Ref<Collider>(const_cast<Collider*>(b))));
    }
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> entered;
    std::set<std::pair<uint64_t, uint64_t>> keys;
    for (const auto& [key, pair] : now) {
        keys.insert(key);
        if (!touching_.count(key)) {
            entered.push_back(pair);
        }
    }
    touching_ = std::move(keys);
    // Hooks may disable or destroy colliders: every delivery re-checks both handles.
    for (const auto& [a, b] : entered) {
        if (a && b) {
            DeliverTriggerEnter(*a.get(), *b.get());
        }
        if (a && b) {
            DeliverTriggerEnter(*b.get(), *a.get());
        }
    }
}

void PhysicsWorld::DeliverTriggerEnter(Collider& self, Collider& other) {
    const Ref<Collider> otherRef(&other);
    std::vector<GameObject*> recipients{&self.gameObject()};
    if (auto it = colliders_.find(&self); it != colliders_.end() && it->second->body) {
        GameObject* bodyObject = &it->second->body->gameObject();
        if (bodyObject != recipients.front()) {
            recipients.push_back(bodyObject);  // a body hears about its parts' triggers
        }
    }
    for (GameObject* object : recipients) {
        const ObjectRef objectRef(object);
        for (size_t i = 0; objectRef && i < object->components().size(); ++i) {
            Component& c = *object->components()[i];
            if (!otherRef) {
                return;
            }
            if (c.isActiveAndEnabled()) {
                PhysicsHookAccess::TriggerEnter(c, *otherRef.get());
            }
        }
    }
}

// --- Queries ----------------------------------------------------------------------------------

namespace {

/// Filters a Bullet query by our rules; shared by the callbacks below.
template <typename Base>
struct Filtered : Base {
    using Base::Base;
    QueryFilter filter;
    const std::vector<const btCollisionObject*>* excluded = nullptr;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const Collider* c = ColliderOf(object);
        if (!c || !PhysicsWorld::Accepts(*c, filter)) {
            return false;
        }
        return !excluded ||
               std::find(excluded->begin(), excluded->end(), object) == excluded->end();
    }
};

using RayCallback = Filtered<btCollisionWorld::ClosestRayResultCallback>;
using SweepCallback = Filtered<btCollisionWorld::ClosestConvexResultCallback>;

/// Collects the nearest sweep result of every collider the sweep meets.
struct SweepAllBase : btCollisionWorld::ConvexResultCallback {
    struct Result {
        float fraction;
        btVector3 point;
        btVector3 normal;
    };
    std::map<const btCollisionObject*, Result> results;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        const btVector3 normal =
            normalInWorld
                ? r.m_hitNormalLocal
                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        auto [it, inserted] = results.try_emplace(
            r.m_hitCollisionObject, Result{r.m_hitFraction, r.m_hitPointLocal, normal});
        if (!inserted && r.m_hitFraction < it->second.fraction) {
            it->second = Result{r.m_hitFraction, r.m_hitPointLocal, normal};
        }
        return m_closestHitFraction;  // keep the sweep going to the far end
    }
};
using SweepAllCallback = Filtered<SweepAllBase>;

/// Collects the colliders touching a query object, with a contact point on each.
struct OverlapBase : btCollisionWorld::ContactResultCallback {
    struct Result {
        btVector3 point;
        btVector3 normal;
    };
    const btCollisionObject* self = nullptr;
    std::map<const btCollisionObject*, Result> results;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > kTouchTolerance) {
            return 0;
        }
        // Bullet may hand the pair over in either order; the normal on B points towards A.
        const bool otherIsB = w0->getCollisionObject() == self;
        const btCollisionObject* other =
            otherIsB ? w1->getCollisionObject() : w0->getCollisionObject();
        const btVector3 point = otherIsB ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA();
        const btVector3 normal = otherIsB ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        results.try_emplace(other, Result{point, normal});
        return 0;
    }
};
using OverlapCallback = Filtered<OverlapBase>;

Vec3 SafeNormal(const btVector3& n) {
    const float len = n.length();
    return len > 1e-6f ? FromBt(n / len) : Vec3(0, 0, 0);
}

RaycastHit MakeHit(const btCollisionObject* object, const btVector3& point, const btVector3& normal,
                   float distance) {
    RaycastHit hit;
    hit.point = FromBt(point);
    hit.normal = SafeNormal(normal);
    hit.distance = distance;
    hit.collider = Ref<Collider>(const_cast<Collider*>(ColliderOf(object)));
    return hit;
}

}  // namespace

RaycastHit PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                 QueryFilter filter) {
    const float len = glm::length(direction);
    if (!(len > 1e-8f) || !(maxDistance > 0)) {
        return {};
    }
    Sync();
    const Vec3 dir = direction / len;
    const float distance = std::min(maxDistance, kMaxQueryDistance);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * distance);
    RayCallback cb(from, to);
    cb.filter = filter;
    bullet_->query.rayTest(from, to, cb);
    if (!cb.hasHit()) {
        return {};
    }
    btVector3 normal = cb.m_hitNormalWorld;
    if (normal.dot(ToBt(dir)) > 0) {
        normal = -normal;  // a triangle hit from behind still faces the ray
    }
    return MakeHit(cb.m_collisionObject, cb.m_hitPointWorld, normal,
                   cb.m_closestHitFraction * distance);
}

std::vector<Collider*> PhysicsWorld::Overlapping(const Vec3& center, float radius,
                                                 const QueryFilter& filter,
                                                 std::vector<RaycastHit>* hits) {
    Sync();
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback cb;
    cb.filter = filter;
    cb.self = &probe;
    cb.m_closestDistanceThreshold = kTouchTolerance;
    bullet_->query.contactTest(&probe, cb);
    std::vector<std::pair<uint64_t, const btCollisionObject*>> found;
    for (const auto& [object, result] : cb.results) {
        found.emplace_back(colliders_.at(ColliderOf(object))->sequence, object);
    }
    std::sort(found.begin(), found.end());
    std::vector<Collider*> out;
    for (const auto& [seq, object] : found) {
        out.push_back(const_cast<Collider*>(ColliderOf(object)));
        if (hits) {
            const auto& r = cb.results.at(object);
            hits->push_back(MakeHit(object, r.point, r.normal, 0));
        }
    }
    return out;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius,
                                                   QueryFilter filter) {
    return Overlapping(center, radius, filter, nullptr);
}

RaycastHit PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                    float maxDistance, QueryFilter filter) {
    const float len = glm::length(direction);
    if (!(len > 1e-8f) || !(maxDistance > 0)) {
        return {};
    }
    const Vec3 dir = direction / len;
    const float distance = std::min(maxDistance, kMaxQueryDistance);
    // Colliders the sphere starts in are not hit; Bullet would report them at fraction 0.
    std::vector<const btCollisionObject*> excluded;
    for (Collider* c : Overlapping(origin, radius, filter, nullptr)) {
        excluded.push_back(&colliders_.at(c)->queryObject);
    }
    btSphereShape sphere(std::max(radius, 1e-4f));
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * distance);
    SweepCallback cb(from, to);
    cb.filter = filter;
    cb.excluded = &excluded;
    bullet_->query.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                   btTransform(btQuaternion::getIdentity(), to), cb);
    if (!cb.hasHit()) {
        return {};
    }
    return MakeHit(cb.m_hitCollisionObject, cb.m_hitPointWorld, cb.m_hitNormalWorld,
                   cb.m_closestHitFraction * distance);
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(const Vec3& origin, float radius,
                                                    const Vec3& direction, float maxDistance,
                                                    QueryFilter filter) {
    std::vector<RaycastHit> hits;
    Overlapping(origin, radius, filter, &hits);
    const float len = glm::length(direction);
    if (!(len > 1e-8f) || !(maxDistance > 0)) {
        return hits;  // a sweep of length 0 is an overlap
    }
    const Vec3 dir = direction / len;
    const float distance = std::min(maxDistance, kMaxQueryDistance);
    std::vector<const btCollisionObject*> excluded;
    for (const RaycastHit& h : hits) {
        excluded.push_back(&colliders_.at(h.collider.get())->queryObject);
    }
    btSphereShape sphere(std::max(radius, 1e-4f));
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * distance);
    SweepAllCallback cb;
    cb.filter = filter;
    cb.excluded = &excluded;
    bullet_->query.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                   btTransform(btQuaternion::getIdentity(), to), cb);
    std::vector<std::pair<std::pair<float, uint64_t>, RaycastHit>> swept;
    for (const auto& [object, r] : cb.results) {
        swept.push_back({{r.fraction * distance, colliders_.at(ColliderOf(object))->sequence},
                         MakeHit(object, r.point, r.normal, r.fraction * distance)});
    }
    std::sort(swept.begin(), swept.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [key, hit] : swept) {
        hits.push_back(hit);
    }
    return hits;
}

// --- Debug view -------------------------------------------------------------------------------

DebugLines PhysicsWorld::ColliderLines() const {
    DebugLines lines;
    bullet_->lines.SetOutput(&lines);
    bullet_->query.setDebugDrawer(&bullet_->lines);
    for (const ColliderEntry* entry : colliderOrder_) {
        const Collider* c = entry->collider;
        const btVector3 color =
            c->isTrigger() ? btVector3(1, 0.8f, 0)
                           : (entry->body ? btVector3(0, 1, 0.3f) : btVector3(0.6f, 0.6f, 1));
        bullet_->query.debugDrawObject(entry->queryObject.getWorldTransform(), entry->shape.get(),
                                       color);
    }
    bullet_->query.setDebugDrawer(nullptr);
    bullet_->lines.SetOutput(nullptr);
    return lines;
}

Transform* RaycastHit::transform() const {
    Collider* c = collider.get();
    return c ? &c->transform() : nullptr;
}

}  // namespace rg
