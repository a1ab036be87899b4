#pragma once
// Rotation helpers for the engine's convention: x right, y up, z forward; Euler angles in degrees
// (x pitch, y yaw, z roll) meaning R = Ry(y) * Rx(x) * Rz(z) on column vectors.
#include "engine/math/Types.h"

namespace rg {

/// Return the rotation for Euler angles in degrees.
Quat QuatFromEuler(const Vec3& degrees);
/// Return the Euler angles in degrees of a rotation, each in [0, 360).
Vec3 EulerFromQuat(const Quat& q);
/// Return a rotation whose forward is `forward` and whose right is normalise(cross(up, forward)).
/// A zero forward returns the identity; a forward parallel to `up` picks another up.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
/// Return (0,0,1) rotated by q.
Vec3 ForwardOf(const Quat& q);
/// Return (1,0,0) rotated by q.
Vec3 RightOf(const Quat& q);
/// Return (0,1,0) rotated by q.
Vec3 UpOf(const Quat& q);
/// Return an angle in degrees wrapped into [0, 360).
float WrapDegrees360(float degrees);
/// Return an angle in degrees wrapped into (-180, 180].
float WrapDegrees180(float degrees);
/// Return the angle in degrees between two rotations (0..180).
float AngleBetween(const Quat& a, const Quat& b);
/// Return the angle in degrees between two directions (0..180); 0 when either is zero.
float AngleBetween(const Vec3& a, const Vec3& b);
/// Return a rotation turned from `from` towards `to` by at most `maxDegrees`.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);

}  // namespace rg
