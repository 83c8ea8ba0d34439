#pragma once
// Between the engine's maths types and Bullet's (both single precision).
#include <btBulletDynamicsCommon.h>

#include "engine/core/math.hpp"

namespace engine::physics_detail {
inline btVector3 toBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion toBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vec3 toVec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat toQuat(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
}  // namespace engine::physics_detail
