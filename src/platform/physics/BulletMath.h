#pragma once
// Conversions between our maths and Bullet's, for the platform modules that talk to Bullet.
#include <btBulletCollisionCommon.h>

#include "platform/math/Quat.h"

namespace scramble {

inline btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 ToVec3(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat ToQuat(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform ToBt(const Quat& q, const Vec3& p) {
    return btTransform(ToBt(q), ToBt(p));
}

/// The twelve numbers of a pose (basis rows, then origin), for telling poses apart bit for bit.
inline void CopyPose(const btTransform& t, btScalar* out) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) out[r * 3 + c] = t.getBasis()[r][c];
    for (int i = 0; i < 3; ++i) out[9 + i] = t.getOrigin()[i];
}

}  // namespace scramble
