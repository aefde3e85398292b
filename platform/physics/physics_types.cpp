/*
 * Fills in collider descriptions from the few values each shape needs, leaving the other
 * ColliderDesc fields at their defaults, and mirrors event records so that side B can read them as
 * if it were side A.
 */
#include "platform/physics/physics_types.hpp"

#include <utility>

namespace engine {

ColliderDesc ColliderDesc::Box(Vec3 size, Vec3 center) {
    ColliderDesc d;
    d.shape = ColliderShape::Box;
    d.size = size;
    d.center = center;
    return d;
}

ColliderDesc ColliderDesc::Sphere(float radius, Vec3 center) {
    ColliderDesc d;
    d.shape = ColliderShape::Sphere;
    d.radius = radius;
    d.center = center;
    return d;
}

ColliderDesc ColliderDesc::Capsule(float radius, float height, CapsuleAxis axis, Vec3 center) {
    ColliderDesc d;
    d.shape = ColliderShape::Capsule;
    d.radius = radius;
    d.height = height;
    d.axis = axis;
    d.center = center;
    return d;
}

ColliderDesc ColliderDesc::Convex(std::vector<Vec3> points) {
    ColliderDesc d;
    d.shape = ColliderShape::ConvexMesh;
    d.points = std::move(points);
    return d;
}

ColliderDesc ColliderDesc::Mesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices) {
    ColliderDesc d;
    d.shape = ColliderShape::TriangleMesh;
    d.points = std::move(vertices);
    d.indices = std::move(indices);
    return d;
}

// Kind, pointCount and the points stay as they are, since world positions and separations do not
// depend on the side. An impulse of (0, 5, 0) on A reads (0, -5, 0) for B, and flipping twice
// restores the record.
ContactEvent ContactEvent::Flipped() const {
    ContactEvent e = *this;
    std::swap(e.colliderA, e.colliderB);
    std::swap(e.bodyA, e.bodyB);
    std::swap(e.controllerA, e.controllerB);
    std::swap(e.userDataA, e.userDataB);
    e.relativeVelocity = -relativeVelocity;
    e.impulse = -impulse;
    e.normal = -normal;
    return e;
}

// The trigger flags must travel with their colliders, or the flipped record would name the wrong
// side as the trigger.
TriggerEvent TriggerEvent::Flipped() const {
    TriggerEvent e = *this;
    std::swap(e.colliderA, e.colliderB);
    std::swap(e.bodyA, e.bodyB);
    std::swap(e.controllerA, e.controllerB);
    std::swap(e.userDataA, e.userDataB);
    std::swap(e.aIsTrigger, e.bIsTrigger);
    return e;
}

}  // namespace engine
