/*
 * Turns a collider description into a physics library shape and finds nearest points on such
 * shapes. Numbers are checked before the library gets them, and a bad one ends in a PhysicsError,
 * so BuildShape gives back a complete result or throws. The centre goes into the offset and not
 * into the shape, which is why ClosestPointLocal works around the origin. That function relies on
 * the description and the shape belonging together, since it picks its method from the first and
 * may cast the second.
 */
#include "platform/physics/detail/shapes.hpp"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <cmath>
#include <string>

#include "platform/physics/detail/bullet_math.hpp"

namespace engine::detail {

namespace {

// Marked as never returning, so callers need no return or break after it.
[[noreturn]] void Fail(const char* where, const std::string& what) {
    throw PhysicsError(std::string(where) + ": " + what);
}

// Gives six decimals, so a tiny value such as 0.0000001 reads as 0.000000 in a message.
std::string Str(float v) {
    return std::to_string(v);
}

// A box's rounding margin sits inside its extents; keep it well below the smallest half-extent.
float BoxMargin(const btVector3& half) {
    return std::min(0.04f, 0.2f * half.minAxis());
}

}  // namespace

// Comes before the range checks, because a comparison such as NaN <= 0 is false and would let NaN
// through.
void ValidateFloat(float v, const char* what, const char* where) {
    if (!std::isfinite(v)) Fail(where, std::string(what) + " is not a finite number");
}

void ValidateVec(Vec3 v, const char* what, const char* where) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
        Fail(where, std::string(what) + " has a component that is not a finite number");
}

void ValidatePose(const Pose& pose, const char* where) {
    ValidateVec(pose.position, "position", where);
    const Quat& q = pose.rotation;
    float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    // The limit is on the squared length, so a rotation shorter than about 0.001 is refused. It
    // need not be of unit length, but components so large that their squares overflow fail as
    // well.
    if (!std::isfinite(n) || n < 1e-6f) Fail(where, "rotation is not a usable quaternion");
}

BuiltShape BuildShape(const ColliderDesc& d, const char* where) {
    BuiltShape out;
    ValidateVec(d.center, "center", where);
    out.offset.setOrigin(ToBt(d.center));
    switch (d.shape) {
        case ColliderShape::Box: {
            ValidateVec(d.size, "box size", where);
            if (d.size.x <= 0 || d.size.y <= 0 || d.size.z <= 0)
                Fail(where, "box size (" + Str(d.size.x) + ", " + Str(d.size.y) + ", " + Str(d.size.z) +
                                ") must be positive on every axis");
            // The library takes half-extents: a size of 2 becomes 1 to either side of the centre.
            btVector3 half = ToBt(d.size * 0.5f);
            // The box keeps its rounding margin inside the extents (setMargin preserves the outer size).
            auto box = std::make_unique<btBoxShape>(half);
            box->setMargin(BoxMargin(half));
            out.shape = std::move(box);
            break;
        }
        case ColliderShape::Sphere:
            ValidateFloat(d.radius, "sphere radius", where);
            if (d.radius <= 0) Fail(where, "sphere radius " + Str(d.radius) + " must be positive");
            out.shape = std::make_unique<btSphereShape>(d.radius);
            break;
        case ColliderShape::Capsule:
        case ColliderShape::Controller: {
            ValidateFloat(d.radius, "capsule radius", where);
            ValidateFloat(d.height, "capsule height", where);
            if (d.radius <= 0) Fail(where, "capsule radius " + Str(d.radius) + " must be positive");
            if (d.height < 0) Fail(where, "capsule height " + Str(d.height) + " must not be negative");
            // The library measures the straight part only; a height below two radii is a sphere.
            float straight = std::max(0.0f, d.height - 2.0f * d.radius);
            // Height 2 with radius 0.5 leaves a straight part of 1. Height 0.8 would leave -0.2,
            // which is raised to 0. The library has a separate class for each axis.
            switch (d.axis) {
                case CapsuleAxis::X:
                    out.shape = std::make_unique<btCapsuleShapeX>(d.radius, straight);
                    break;
                case CapsuleAxis::Y:
                    out.shape = std::make_unique<btCapsuleShape>(d.radius, straight);
                    break;
                case CapsuleAxis::Z:
                    out.shape = std::make_unique<btCapsuleShapeZ>(d.radius, straight);
                    break;
                // An axis outside the enum's values would otherwise leave the shape null.
                default:
                    Fail(where, "capsule axis must be X, Y or Z");
            }
            break;
        }
        case ColliderShape::ConvexMesh: {
            if (d.points.size() < 3)
                Fail(where, "convex mesh needs at least 3 points, got " + std::to_string(d.points.size()));
            auto hull = std::make_unique<btConvexHullShape>();
            for (std::size_t i = 0; i < d.points.size(); ++i) {
                ValidateVec(d.points[i], "convex mesh point", where);
                // False puts off the bounds update, which would otherwise run again for each
                // point; recalcLocalAabb below does it once, and must not be dropped.
                hull->addPoint(ToBt(d.points[i]), false);
            }
            // Set before the bounds are computed, since they include the margin.
            hull->setMargin(0.005f);
            hull->recalcLocalAabb();
            out.shape = std::move(hull);
            break;
        }
        case ColliderShape::TriangleMesh: {
            if (d.points.size() < 3)
                Fail(where,
                     "triangle mesh needs at least 3 vertices, got " + std::to_string(d.points.size()));
            if (d.indices.empty() || d.indices.size() % 3 != 0)
                Fail(where, "triangle mesh index count " + std::to_string(d.indices.size()) +
                                " is not a positive multiple of 3");
            // Asks for 32-bit indices, so a mesh may have more than 65535 vertices, and for
            // three-component vertices.
            auto mesh = std::make_unique<btTriangleMesh>(true, false);
            for (std::size_t i = 0; i < d.indices.size(); i += 3) {
                // All three indices are checked before any of them reads a vertex. With 4 vertices
                // the highest valid index is 3.
                for (std::size_t k = 0; k < 3; ++k)
                    if (d.indices[i + k] >= d.points.size())
                        Fail(where, "triangle mesh index " + std::to_string(d.indices[i + k]) +
                                        " at position " + std::to_string(i + k) + " is past the " +
                                        std::to_string(d.points.size()) + " vertices");
                Vec3 a = d.points[d.indices[i]], b = d.points[d.indices[i + 1]],
                     c = d.points[d.indices[i + 2]];
                ValidateVec(a, "triangle mesh vertex", where);
                ValidateVec(b, "triangle mesh vertex", where);
                ValidateVec(c, "triangle mesh vertex", where);
                // False skips the search for equal vertices, so two triangles sharing an edge
                // store six vertices, not four.
                mesh->addTriangle(ToBt(a), ToBt(b), ToBt(c), false);
            }
            // The shape keeps a plain pointer to the mesh. Moving the unique_ptr afterwards
            // changes its owner but not its address, so the pointer stays valid as long as the
            // BuiltShape's mesh lives.
            out.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true, true);
            out.mesh = std::move(mesh);
            break;
        }
        default:
            Fail(where, "unknown collider shape");
    }
    return out;
}

// A point inside a box, sphere, capsule or hull comes back unchanged, so the result is a surface
// point only for a query from outside.
Vec3 ClosestPointLocal(const ColliderDesc& g, const btCollisionShape& shape, Vec3 p) {
    switch (g.shape) {
        case ColliderShape::Box: {
            Vec3 h = g.size * 0.5f;
            // Clamping each axis alone is enough because the box is aligned with its own frame:
            // half-extents (1, 1, 1) take (3, 0.5, -2) to (1, 0.5, -1).
            return {Clamp(p.x, -h.x, h.x), Clamp(p.y, -h.y, h.y), Clamp(p.z, -h.z, h.z)};
        }
        case ColliderShape::Sphere: {
            float len = p.Length();
            // The first case also covers the centre, where the length is 0 and the division would
            // fail.
            return len <= g.radius ? p : p * (g.radius / len);
        }
        case ColliderShape::Capsule:
        case ColliderShape::Controller: {
            // Half the length of the core segment between the cap centres, 0 when the capsule is
            // really a sphere.
            float half = std::max(0.0f, g.height * 0.5f - g.radius);
            int axis = static_cast<int>(g.axis);
            Vec3 seg;
            seg[axis] = Clamp(p[axis], -half, half);
            Vec3 d = p - seg;
            float len = d.Length();
            // From the nearest point of the segment, go out by one radius. With height 2, radius
            // 0.5 and axis Y, the point (3, 4.5, 0) has segment point (0, 0.5, 0) and distance 5,
            // which gives (0.3, 0.9, 0).
            return len <= g.radius ? p : seg + d * (g.radius / len);
        }
        case ColliderShape::ConvexMesh: {
            // Distance between the hull and a point (a sphere of radius zero).
            const auto& hull = static_cast<const btConvexShape&>(shape);
            btSphereShape dot(0.0f);
            dot.setMargin(0.0f);
            btVoronoiSimplexSolver simplex;
            btGjkEpaPenetrationDepthSolver epa;
            btGjkPairDetector gjk(&hull, &dot, &simplex, &epa);
            btGjkPairDetector::ClosestPointInput input;
            // The hull stays at the origin, as the point is already in its frame.
            input.m_transformA.setIdentity();
            input.m_transformB.setIdentity();
            input.m_transformB.setOrigin(ToBt(p));
            btPointCollector result;
            gjk.getClosestPoints(input, result, nullptr);
            // No result, or a distance of zero or less, counts as touching or inside.
            if (!result.m_hasResult || result.m_distance <= 0) return p;
            // The collector holds the point on B (the dot) and the normal from B towards A (the hull).
            return FromBt(result.m_pointInWorld + result.m_normalOnBInWorld * result.m_distance);
        }
        // Triangle meshes end up here too: they get the query point back, with no search of the
        // surface.
        default:
            return p;
    }
}

}  // namespace engine::detail
