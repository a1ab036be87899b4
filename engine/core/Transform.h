#pragma once
// Position, rotation and scale of a scene object relative to its parent, and the parent/child
// tree. World values are derived from the chain of parents when first read after a change and
// kept until this transform or an ancestor changes again.
#include <string_view>
#include <vector>

#include "engine/math/Types.h"

namespace rg {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    /// Return the object this transform belongs to.
    GameObject& gameObject() const { return *owner_; }

    // Local values, relative to the parent.
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& r);
    void SetLocalScale(const Vec3& s);
    /// Return the local Euler angles in degrees, each in [0, 360).
    Vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vec3& degrees);

    // World values.
    Vec3 position() const;
    Quat rotation() const;
    /// Return the world scale, ignoring any skew from rotated parents.
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& r);
    /// Return the world Euler angles in degrees, each in [0, 360).
    Vec3 eulerAngles() const;
    void SetEulerAngles(const Vec3& degrees);
    void SetPositionAndRotation(const Vec3& p, const Quat& r);

    /// Return (0,0,1), (1,0,0) and (0,1,0) rotated by the world rotation.
    Vec3 forward() const;
    Vec3 right() const;
    Vec3 up() const;
    /// Turn so that forward points at `target` (world point).
    void LookAt(const Vec3& target, const Vec3& worldUp = Vec3(0, 1, 0));
    /// Move by `delta` in world space.
    void Translate(const Vec3& delta) { SetPosition(position() + delta); }

    /// Return the matrix from local to world space.
    Mat4 localToWorld() const;
    /// Return the matrix from world to local space.
    Mat4 worldToLocal() const;
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const;
    Vec3 InverseTransformDirection(const Vec3& d) const;

    // Hierarchy.
    Transform* parent() const { return parent_; }
    /// Return the topmost ancestor (this when it has no parent).
    Transform& root();
    /// Attach under `parent` (null: the scene root). With worldPositionStays the world pose is
    /// kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t childCount() const { return children_.size(); }
    Transform& GetChild(size_t i) const { return *children_[i]; }
    const std::vector<Transform*>& children() const { return children_; }
    /// Return this transform's index among its parent's children (or the scene's roots).
    size_t siblingIndex() const;
    void SetSiblingIndex(size_t index);
    /// Return the descendant at a slash-separated path of child names ("Arm/Hand"), or null.
    Transform* Find(std::string_view path) const;
    /// Return whether this transform is `other` or one of its descendants.
    bool IsChildOf(const Transform& other) const;
    /// Move every child to the scene root at once, keeping their world pose.
    void DetachChildren();

    /// Return a number that grows whenever this transform, an ancestor or the chain of parents
    /// changes.
    uint64_t version() const;

    /// Ask the engine to log this transform's moves (see Engine::TakeMovedTransforms); calls
    /// nest, each Watch needing its Unwatch.
    void Watch() { ++watchers_; }
    void Unwatch() {
        if (watchers_ > 0) {
            --watchers_;
        }
    }

  private:
    friend class GameObject;
    friend class Engine;
    void Touch();
    /// Drop the cached world values of this transform and everything below it.
    void MarkWorldDirty();
    /// Bring the cached world values up to date (parents first).
    void UpdateWorld() const;
    const Mat4& world() const {
        if (worldDirty_) {
            UpdateWorld();
        }
        return world_;
    }

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    uint64_t localVersion_ = 0;
    // World values, valid while !worldDirty_. A dirty transform has only dirty descendants, so
    // marking stops at the first transform already dirty.
    mutable Mat4 world_{1};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable Vec3 worldScale_{1, 1, 1};
    mutable bool worldDirty_ = true;
    // The inverse of world_, worked out on first use after each world update: setting a child's
    // world position reads its parent's inverse, often many times between moves.
    mutable Mat4 inverseWorld_{1};
    mutable bool inverseDirty_ = true;
    bool moveLogged_ = false;  // waiting in the engine's move log
    int watchers_ = 0;
};

}  // namespace rg
