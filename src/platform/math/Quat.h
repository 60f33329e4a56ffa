#pragma once
// Rotations as unit quaternions. Euler angles are degrees about x, y and z, applied z first, then
// x, then y, and read back in [0, 360), which is the convention every authored value assumes.
#include "platform/math/Vec3.h"

namespace scramble {

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quat Identity() { return {0, 0, 0, 1}; }

    /// Rotation of `degrees` about the (not necessarily unit) axis.
    static Quat AngleAxis(float degrees, const Vec3& axis);
    /// Rotation from Euler angles in degrees (z, then x, then y).
    static Quat Euler(float xDeg, float yDeg, float zDeg);
    static Quat Euler(const Vec3& deg) { return Euler(deg.x, deg.y, deg.z); }
    /// Rotation whose forward (0, 0, 1) is `forward` and whose up is as close to `up` as possible.
    static Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3::Up());
    /// Smallest rotation turning unit vector `from` onto unit vector `to`.
    static Quat FromToRotation(const Vec3& from, const Vec3& to);

    /// Euler angles in degrees, each in [0, 360).
    Vec3 EulerAngles() const;
    /// Angle in degrees and unit axis; the identity gives 0 about (1, 0, 0).
    void ToAngleAxis(float& degrees, Vec3& axis) const;

    Quat operator*(const Quat& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vec3 operator*(const Vec3& v) const {
        // v' = v + 2w(q x v) + 2 q x (q x v)
        Vec3 q{x, y, z};
        Vec3 t = Cross(q, v) * 2.0f;
        return v + t * w + Cross(q, t);
    }
    constexpr bool operator==(const Quat& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    Quat Inverse() const { return {-x, -y, -z, w}; }
    Quat Normalized() const;
};

/// Angle in degrees between two rotations.
float Angle(const Quat& a, const Quat& b);
/// Turns `from` towards `to` by at most maxDegrees.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
Quat Slerp(const Quat& a, const Quat& b, float t);

}  // namespace scramble
