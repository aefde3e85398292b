#pragma once
// Builds the physics library's shape for a collider description, checking the description on the way,
// and answers the closest-point question per shape kind.
#include <memory>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/physics_types.hpp"

namespace engine::detail {

struct BuiltShape {
    std::unique_ptr<btTriangleMesh> mesh;  // triangle storage of a mesh shape; outlives `shape`
    std::unique_ptr<btCollisionShape> shape;
    btTransform offset = btTransform::getIdentity();  // the collider's centre in its own frame
};

// Throws PhysicsError naming `where` and the bad field.
BuiltShape BuildShape(const ColliderDesc& desc, const char* where);
void ValidatePose(const Pose& pose, const char* where);
void ValidateVec(Vec3 v, const char* what, const char* where);
void ValidateFloat(float v, const char* what, const char* where);

// Nearest point of the shape (in its own frame, centre offset already removed) to `local`.
Vec3 ClosestPointLocal(const ColliderDesc& geometry, const btCollisionShape& shape, Vec3 local);

}  // namespace engine::detail
