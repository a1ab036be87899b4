#pragma once
// A rigid body: the colliders on its object and on descendants (down to the next Rigidbody) form
// its shape. A dynamic body is moved by the simulation, which writes its pose back into the
// transform after each physics step; a kinematic body follows its transform (or MovePosition /
// MoveRotation) and pushes others without being pushed. The body's origin is its object's origin.
#include <cstdint>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Types.h"

class btRigidBody;

namespace rg {

/// How AddForce and AddRelativeTorque treat their argument.
enum class ForceMode {
    Force,           ///< newtons (newton-meters for torque), applied over one physics step
    Acceleration,    ///< meters per second squared, applied over one step, mass ignored
    Impulse,         ///< newton-seconds, applied at once
    VelocityChange,  ///< meters per second (radians per second), applied at once, mass ignored
};

/// Axes a body may not move along or turn about (bit flags, combine with |).
enum class Freeze : uint32_t {
    None = 0,
    PositionX = 1u << 0,
    PositionY = 1u << 1,
    PositionZ = 1u << 2,
    RotationX = 1u << 3,
    RotationY = 1u << 4,
    RotationZ = 1u << 5,
    Position = PositionX | PositionY | PositionZ,
    Rotation = RotationX | RotationY | RotationZ,
    All = Position | Rotation,
};
constexpr Freeze operator|(Freeze a, Freeze b) {
    return static_cast<Freeze>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasFreeze(Freeze set, Freeze axis) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(axis)) != 0;
}

class Rigidbody : public Component {
  public:
    Rigidbody();
    ~Rigidbody() override;

    /// Return the mass, in kilograms.
    float mass() const { return mass_; }
    /// Set the mass in kilograms (values below 1e-4 read as 1e-4).
    void SetMass(float kilograms);
    /// Return whether gravity pulls the body.
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    /// Return whether the body is kinematic (moved by its transform, not by forces).
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    /// Return the frozen axes.
    Freeze constraints() const { return constraints_; }
    /// Freeze the given axes (replacing the earlier set).
    void SetConstraints(Freeze frozen);

    /// Return the world velocity, in meters per second.
    Vec3 velocity() const;
    /// Set the world velocity, in meters per second.
    void SetVelocity(const Vec3& v);
    /// Return the world angular velocity, in radians per second.
    Vec3 angularVelocity() const;
    /// Set the world angular velocity, in radians per second.
    void SetAngularVelocity(const Vec3& w);

    /// Push the body through its centre along a world vector (see ForceMode for units).
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// Turn the body about an axis given in its own space (see ForceMode for units).
    void AddRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    /// Move a kinematic body to a world position at the next physics step, sweeping what it
    /// touches on the way (a dynamic body is moved there directly).
    void MovePosition(const Vec3& position);
    /// Turn a kinematic body to a world rotation at the next physics step.
    void MoveRotation(const Quat& rotation);

    /// Return the Bullet body while the component is live, else null (for the physics world).
    btRigidBody* body() const { return body_; }

    RG_COMPONENT(Rigidbody)
    friend class PhysicsWorld;

    void OnEnable() override;
    void OnDisable() override;
    void ApplySettings();

    float mass_ = 1.0f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    Freeze constraints_ = Freeze::None;

    btRigidBody* body_ = nullptr;  // owned by the physics world while registered
    // Velocities set before the body exists, given to it when it is made.
    Vec3 pendingVelocity_{0, 0, 0};
    Vec3 pendingAngularVelocity_{0, 0, 0};
    // A pending kinematic move, applied at the next step.
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    Vec3 movePosition_{0, 0, 0};
    Quat moveRotation_{1, 0, 0, 0};
};

}  // namespace rg
