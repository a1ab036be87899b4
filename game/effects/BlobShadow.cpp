#include "game/effects/BlobShadow.h"

#include <algorithm>

#include "engine/anim/Ragdoll.h"
#include "engine/content/ValueRanges.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Layers.h"

namespace rg::game {

RG_REGISTER_COMPONENT(BlobShadow, "BlobShadow") {
    t.Field("radius", &BlobShadow::radius, 0.0f, ranges::kMaxRadius);
    t.Field("maxHeight", &BlobShadow::maxHeight, 0.0f, ranges::kMaxRadius);
}

namespace {

constexpr const char* kMaterial = "BlobShadow";
constexpr float kLift = 0.025f;       // above the ground, so it never flickers into it
constexpr float kThickness = 0.004f;  // a disc, not a puck
constexpr float kMoved = 0.01f;       // metres before the disc follows the object again
// Metres the object goes from where the ground was last looked up before it is looked up again.
// In between the disc slides along at that ground's height: a walking soldier's ground changes
// little in a stride, and a ray for every shadow on every frame cost more than the crowd's
// steering.
constexpr float kStride = 0.3f;
constexpr float kSunk = 0.1f;  // a body this far below its ground has sunk into it

}  // namespace

GameObject* BlobShadow::disc() const {
    return disc_.get();
}

Vec3 BlobShadow::followedPoint() const {
    Ragdoll* body = ragdoll_.get();
    if (body && body->state() != RagdollState::Alive) {
        if (Rigidbody* root = body->firstMuscleBody()) {
            return root->transform().position();
        }
    }
    return transform().position();
}

void BlobShadow::OnFirstFrame() {
    // The disc is its own root object: the owner's rotation, scale and ragdoll never tilt it.
    GameObject& disc = engine().CreateObject(gameObject().name() + " Shadow");
    auto& mesh = disc.AddComponent<MeshRenderer>();
    mesh.mesh = PrimitiveType::Cylinder;
    mesh.materialName = kMaterial;
    disc_ = ObjectRef(&disc);
    ragdoll_ = Ref<Ragdoll>(gameObject().GetComponentInChildren<Ragdoll>());
    Place();
}

void BlobShadow::OnAfterFrame() {
    const Vec3 at = followedPoint();
    if (glm::length(at - placedFrom_) <= kMoved) {
        return;
    }
    const Ragdoll* body = ragdoll_.get();
    if (body && body->state() == RagdollState::Frozen && ground_ && at.y < groundHeight_ - kSunk) {
        placedFrom_ = at;
        if (GameObject* disc = disc_.get()) {
            disc->SetActive(false);  // the body has sunk into the ground it lay on
        }
        return;
    }
    if (GroundStillHolds(at)) {
        Follow(at);
    } else {
        Place();
    }
}

bool BlobShadow::GroundStillHolds(const Vec3& at) const {
    const Collider* ground = ground_.get();
    return ground && ground->isActiveAndEnabled() &&
           ground->transform().version() == groundVersion_ &&
           glm::length(at - lookedUpFrom_) <= kStride;
}

void BlobShadow::Follow(const Vec3& at) {
    placedFrom_ = at;
    Fit(*disc_.get(), at, Vec3(at.x, groundHeight_, at.z));
}

void BlobShadow::Fit(GameObject& disc, const Vec3& from, const Vec3& ground) const {
    const float height = std::max(0.0f, from.y - ground.y);
    const float size = 2 * radius * std::clamp(1.0f - height / maxHeight, 0.35f, 1.0f);
    disc.transform().SetPosition(ground + Vec3(0, kLift, 0));
    disc.transform().SetLocalScale(Vec3(size, kThickness, size));
}

void BlobShadow::Place() {
    GameObject* disc = disc_.get();
    if (!disc) {
        return;
    }
    const Vec3 from = followedPoint();
    placedFrom_ = from;
    lookedUpFrom_ = from;
    auto* physics = engine().GetSystem<PhysicsWorld>();
    const RaycastHit ground =
        physics ? physics->Raycast(from + Vec3(0, 0.5f, 0), Vec3(0, -1, 0), maxHeight + 0.5f,
                                   QueryFilter{.layerMask = 1u << Layer::Ground,
                                               .triggers = TriggerRule::Ignore})
                : RaycastHit{};
    ground_ = ground.collider;
    if (!ground) {
        disc->SetActive(false);
        return;
    }
    groundVersion_ = ground.collider->transform().version();
    groundHeight_ = ground.point.y;
    disc->SetActive(true);
    Fit(*disc, from, ground.point);
}

void BlobShadow::OnEnable() {
    if (GameObject* disc = disc_.get()) {
        disc->SetActive(true);
        placedFrom_ = Vec3(1e9f);
        ground_.Reset();
    }
}

void BlobShadow::OnDisable() {
    if (GameObject* disc = disc_.get()) {
        disc->SetActive(false);
    }
}

void BlobShadow::OnDestroy() {
    if (GameObject* disc = disc_.get()) {
        engine().Destroy(*disc);
    }
}

}  // namespace rg::game
