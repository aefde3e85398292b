#pragma once
// Conversions between the engine's maths types and the physics library's. Components copy straight
// across: both sides use the same quaternion algebra, so handedness never enters.
#include <btBulletDynamicsCommon.h>

#include "platform/physics/physics_types.hpp"

namespace engine::detail {

inline btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform ToBt(const Pose& p) {
    return btTransform(ToBt(p.rotation), ToBt(p.position));
}
inline Pose PoseFromBt(const btTransform& t) {
    return {FromBt(t.getOrigin()), FromBt(t.getRotation())};
}

}  // namespace engine::detail
