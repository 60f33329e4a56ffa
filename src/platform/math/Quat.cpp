#include "platform/math/Quat.h"

#include <algorithm>

namespace scramble {

Quat Quat::AngleAxis(float degrees, const Vec3& axis) {
    Vec3 n = axis.Normalized();
    if (n.SqrLength() == 0.0f) return Identity();
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
    return AngleAxis(yDeg, Vec3::Up()) * AngleAxis(xDeg, Vec3::Right()) * AngleAxis(zDeg, Vec3::Forward());
}

Quat Quat::Normalized() const {
    float len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len < 1e-12f) return Identity();
    return {x / len, y / len, z / len, w / len};
}

static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    // Values a rounding step below 360 read as 0, so that a level rotation reads back as 0.
    if (r > 359.9999f) r = 0.0f;
    return r;
}

Vec3 Quat::EulerAngles() const {
    // Matrix entries of R = Ry * Rx * Rz.
    float m02 = 2 * (x * z + w * y);
    float m22 = 1 - 2 * (x * x + y * y);
    float m12 = 2 * (y * z - w * x);
    float m10 = 2 * (x * y + w * z);
    float m11 = 1 - 2 * (x * x + z * z);
    float ex, ey, ez;
    float sx = std::clamp(-m12, -1.0f, 1.0f);
    ex = std::asin(sx);
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: fold z into y.
        float m00 = 1 - 2 * (y * y + z * z);
        float m20 = 2 * (x * z - w * y);
        ey = std::atan2(-m20, m00);
        ez = 0;
    }
    return {Wrap360(ex * kRadToDeg), Wrap360(ey * kRadToDeg), Wrap360(ez * kRadToDeg)};
}

void Quat::ToAngleAxis(float& degrees, Vec3& axis) const {
    Quat q = Normalized();
    if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
    // The angle from atan2 of the vector part's length: acos near w = 1 loses most of a float's
    // precision, which for one frame's small turn is a visible drift over a minute of riding.
    float s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    degrees = 2.0f * std::atan2(s, q.w) * kRadToDeg;
    if (s < 1e-6f) {
        axis = Vec3::Right();
        if (degrees < 1e-4f) degrees = 0;
    } else {
        axis = {q.x / s, q.y / s, q.z / s};
    }
}

Quat Quat::LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = forward.Normalized();
    if (f.SqrLength() == 0.0f) return Identity();
    Vec3 r = Cross(up, f).Normalized();
    if (r.SqrLength() == 0.0f) {
        // Forward parallel to up: any right will do.
        r = Cross(Vec3::Forward(), f).Normalized();
        if (r.SqrLength() == 0.0f) r = Vec3::Right();
    }
    Vec3 u = Cross(f, r);
    // Columns of the rotation matrix are r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quat Quat::FromToRotation(const Vec3& from, const Vec3& to) {
    Vec3 a = from.Normalized(), b = to.Normalized();
    float d = Dot(a, b);
    if (d > 0.999999f) return Identity();
    if (d < -0.999999f) {
        Vec3 axis = Cross(Vec3::Right(), a);
        if (axis.SqrLength() < 1e-6f) axis = Cross(Vec3::Up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vec3 c = Cross(a, b);
    return Quat{c.x, c.y, c.z, 1 + d}.Normalized();
}

float Angle(const Quat& a, const Quat& b) {
    // atan2 of the relative rotation stays precise near 0, where acos of a dot product does not.
    Quat r = a.Inverse() * b;
    float v = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return 2.0f * std::atan2(v, std::fabs(r.w)) * kRadToDeg;
}

Quat Slerp(const Quat& a, const Quat& b0, float t) {
    Quat b = b0;
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    if (d > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
            .Normalized();
    }
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    float t = std::min(1.0f, maxDegrees / angle);
    return Slerp(from, to, t);
}

}  // namespace scramble
