#include "engine/core/Transform.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Rotation.h"

namespace rg {

namespace {

/// Bitwise, so -0 replacing +0 still counts as a change (angles read back through atan2 differ).
template <typename T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

// Writing the value already there is no change: nothing below goes stale and the version stays,
// so animation and layout that write every frame cost nothing while the pose holds.
void Transform::SetLocalPosition(const Vec3& p) {
    if (SameBits(p, localPosition_)) {
        return;
    }
    localPosition_ = p;
    Touch();
}

void Transform::SetLocalRotation(const Quat& r) {
    const Quat n = glm::normalize(r);
    if (SameBits(n, localRotation_)) {
        return;
    }
    localRotation_ = n;
    Touch();
}

void Transform::SetLocalScale(const Vec3& s) {
    if (SameBits(s, localScale_)) {
        return;
    }
    localScale_ = s;
    Touch();
}

Vec3 Transform::localEulerAngles() const {
    return EulerFromQuat(localRotation_);
}
void Transform::SetLocalEulerAngles(const Vec3& degrees) {
    SetLocalRotation(QuatFromEuler(degrees));
}

Vec3 Transform::position() const {
    return parent_ ? Vec3(parent_->world() * Vec4(localPosition_, 1)) : localPosition_;
}

Quat Transform::rotation() const {
    if (!parent_) {
        return localRotation_;
    }
    if (worldDirty_) {
        UpdateWorld();
    }
    return worldRotation_;
}

Vec3 Transform::lossyScale() const {
    if (!parent_) {
        return localScale_;
    }
    if (worldDirty_) {
        UpdateWorld();
    }
    return worldScale_;
}

void Transform::UpdateWorld() const {
    // Translation * rotation * scale, written out: the columns are the rotation's scaled and the
    // position. Each entry is the one the three matrix products give, without their work.
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    Mat4 local;
    local[0] = Vec4(r[0] * localScale_.x, 0);
    local[1] = Vec4(r[1] * localScale_.y, 0);
    local[2] = Vec4(r[2] * localScale_.z, 0);
    local[3] = Vec4(localPosition_ + Vec3(0.0f), 1);  // + 0 turns -0 into 0, as the product does
    if (parent_) {
        const Mat4& parentWorld = parent_->world();
        world_ = parentWorld * local;
        worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
        worldScale_ = parent_->lossyScale() * localScale_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    worldDirty_ = false;
    inverseDirty_ = true;
}

void Transform::MarkWorldDirty() {
    if (worldDirty_) {
        // Everything below is dirty already; a watched transform is in the log unless it was
        // taken out since, and taking it out reads its world values, which cleans it.
        return;
    }
    worldDirty_ = true;
    if (watchers_ > 0 && !moveLogged_) {
        moveLogged_ = true;
        owner_->engine().LogMove(*owner_);
    }
    for (Transform* c : children_) {
        c->MarkWorldDirty();
    }
}

void Transform::SetPosition(const Vec3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& r) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * r : r);
}

Vec3 Transform::eulerAngles() const {
    return EulerFromQuat(rotation());
}
void Transform::SetEulerAngles(const Vec3& degrees) {
    SetRotation(QuatFromEuler(degrees));
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& r) {
    SetPosition(p);
    SetRotation(r);
}

Vec3 Transform::forward() const {
    return ForwardOf(rotation());
}
Vec3 Transform::right() const {
    return RightOf(rotation());
}
Vec3 Transform::up() const {
    return UpOf(rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 dir = target - position();
    if (glm::length(dir) > 1e-6f) {
        SetRotation(LookRotation(dir, worldUp));
    }
}

Mat4 Transform::localToWorld() const {
    return world();
}

Mat4 Transform::worldToLocal() const {
    const Mat4& w = world();
    if (inverseDirty_) {
        inverseWorld_ = glm::inverse(w);
        inverseDirty_ = false;
    }
    return inverseWorld_;
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
    return Vec3(world() * Vec4(p, 1));
}

Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    return Vec3(worldToLocal() * Vec4(p, 1));
}

Vec3 Transform::TransformDirection(const Vec3& d) const {
    return rotation() * d;
}
Vec3 Transform::InverseTransformDirection(const Vec3& d) const {
    return glm::inverse(rotation()) * d;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) {
        t = t->parent_;
    }
    return *t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) {
        return;
    }
    if (parent && parent->IsChildOf(*this)) {
        return;  // would make a cycle
    }
    const Vec3 p = position();
    const Quat r = rotation();
    const Vec3 s = lossyScale();
    owner_->engine().Reparent(*owner_, parent ? &parent->gameObject() : nullptr);
    if (worldPositionStays) {
        SetPosition(p);
        SetRotation(r);
        const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
        SetLocalScale({ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y,
                       ps.z != 0 ? s.z / ps.z : s.z});
    }
    Touch();
}

size_t Transform::siblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<size_t>(it - parent_->children_.begin());
    }
    const auto& roots = owner_->scene().roots();
    auto it = std::find(roots.begin(), roots.end(), owner_);
    return static_cast<size_t>(it - roots.begin());
}

void Transform::SetSiblingIndex(size_t index) {
    if (!parent_) {
        owner_->scene().MoveRoot(*owner_, index);
        return;
    }
    auto& list = parent_->children_;
    std::erase(list, this);
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(index, list.size())), this);
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->children_) {
            if (c->gameObject().name() == name) {
                next = c;
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &other) {
            return true;
        }
    }
    return false;
}

void Transform::DetachChildren() {
    const auto copy = children_;
    for (Transform* c : copy) {
        c->SetParent(nullptr, true);
    }
}

uint64_t Transform::version() const {
    // Every change stamps the transform with a fresh engine-wide number, so the newest stamp on
    // the chain of parents grows with any change that moves this transform.
    uint64_t v = localVersion_;
    for (const Transform* t = parent_; t; t = t->parent_) {
        v = std::max(v, t->localVersion_);
    }
    return v;
}

void Transform::Touch() {
    localVersion_ = owner_->engine().NextTransformVersion();
    MarkWorldDirty();
}

}  // namespace rg
