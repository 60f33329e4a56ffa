#pragma once
// Column-major 4 x 4 matrices for the OpenGL back end. World placements are built exactly as
// Transform composes them (parent * translate * rotate * scale); the world's left-handed view is
// turned into OpenGL's right-handed eye space by ViewFromCamera, which mirrors z.
#include <cmath>

#include "platform/math/Quat.h"

namespace scramble {

struct Mat4 {
    /// m[column * 4 + row].
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 Identity() { return {}; }

    static Mat4 TRS(const Vec3& t, const Quat& q, const Vec3& s) {
        Mat4 r;
        float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
        float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
        float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
        r.m[0] = (1 - 2 * (yy + zz)) * s.x;
        r.m[1] = (2 * (xy + wz)) * s.x;
        r.m[2] = (2 * (xz - wy)) * s.x;
        r.m[3] = 0;
        r.m[4] = (2 * (xy - wz)) * s.y;
        r.m[5] = (1 - 2 * (xx + zz)) * s.y;
        r.m[6] = (2 * (yz + wx)) * s.y;
        r.m[7] = 0;
        r.m[8] = (2 * (xz + wy)) * s.z;
        r.m[9] = (2 * (yz - wx)) * s.z;
        r.m[10] = (1 - 2 * (xx + yy)) * s.z;
        r.m[11] = 0;
        r.m[12] = t.x;
        r.m[13] = t.y;
        r.m[14] = t.z;
        r.m[15] = 1;
        return r;
    }

    Mat4 operator*(const Mat4& b) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += m[k * 4 + row] * b.m[c * 4 + k];
                r.m[c * 4 + row] = s;
            }
        return r;
    }

    Vec3 TransformPoint(const Vec3& p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    Vec3 Column(int c) const { return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2]}; }

    /// OpenGL eye-space matrix of a camera placed at `position` with `rotation` in the left-handed
    /// world: the inverse of the camera's rigid placement, followed by a mirror of z so that the
    /// camera's forward becomes OpenGL's -z. The picture is the one the left-handed world shows;
    /// the engine's front faces come out clockwise on screen.
    static Mat4 ViewFromCamera(const Vec3& position, const Quat& rotation) {
        Quat inv = rotation.Inverse();
        Mat4 r = TRS({0, 0, 0}, inv, {1, 1, 1});
        Vec3 t = inv * (position * -1.0f);
        r.m[12] = t.x;
        r.m[13] = t.y;
        r.m[14] = t.z;
        for (int c = 0; c < 4; ++c) r.m[c * 4 + 2] = -r.m[c * 4 + 2];
        return r;
    }

    static Mat4 Perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
        Mat4 r;
        float f = 1.0f / std::tan(fovYDegrees * kDegToRad * 0.5f);
        r.m[0] = f / aspect;
        r.m[5] = f;
        r.m[10] = (farZ + nearZ) / (nearZ - farZ);
        r.m[11] = -1;
        r.m[14] = 2 * farZ * nearZ / (nearZ - farZ);
        r.m[15] = 0;
        return r;
    }

    static Mat4 Ortho(float l, float r_, float b, float t, float n, float f) {
        Mat4 r;
        r.m[0] = 2 / (r_ - l);
        r.m[5] = 2 / (t - b);
        r.m[10] = -2 / (f - n);
        r.m[12] = -(r_ + l) / (r_ - l);
        r.m[13] = -(t + b) / (t - b);
        r.m[14] = -(f + n) / (f - n);
        return r;
    }
};

}  // namespace scramble
