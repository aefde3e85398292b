#pragma once
// The built-in shapes, sized like the usual editor primitives: a unit cube, a sphere of diameter 1, a
// capsule and a cylinder 2 high and 1 wide along y, a 10 × 10 plane facing up and a unit quad facing -z.
// Triangles wind clockwise seen from outside (the front face in this left-handed world).
#include <memory>

#include "platform/render/mesh.hpp"

namespace engine {

// SmallSphere is a coarse sphere for things only a few pixels wide (a bullet): hundreds of them fly at
// once, and the fine sphere's triangles would cost a software renderer more than the rest of the fight.
enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Plane, Quad, SmallSphere };
inline constexpr int kPrimitiveTypeCount = 7;

std::shared_ptr<Mesh> MakePrimitive(PrimitiveType type);
std::shared_ptr<Mesh> MakeCube();
std::shared_ptr<Mesh> MakeSphere(int segments = 24, int rings = 16);
std::shared_ptr<Mesh> MakeSmallSphere();
std::shared_ptr<Mesh> MakeCapsule(int segments = 24, int ringsPerCap = 8);
std::shared_ptr<Mesh> MakeCylinder(int segments = 24);
std::shared_ptr<Mesh> MakePlane();
std::shared_ptr<Mesh> MakeQuad();

// Flips any triangle whose winding disagrees with its vertices' normals, so it faces outward.
void OrientTrianglesToNormals(Mesh& mesh);

}  // namespace engine
