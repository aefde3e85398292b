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

// The round shapes (sphere, capsule, cylinder) also come in coarser builds with fewer segments around,
// for when one covers only a few pixels on screen: a limb seen from the game's camera is a handful of
// pixels wide, and the fine build's triangles cost a software renderer more than everything else.
// Detail 0 is the build MakePrimitive makes; each next detail is coarser.
inline constexpr int kShapeDetails = 5;
// The build of `type` at `detail` (1 .. kShapeDetails - 1); null when the shape has none that coarse of
// its own (flat-faced shapes gain nothing, and the small sphere's own build serves down to detail 2).
std::shared_ptr<Mesh> MakeCoarsePrimitive(PrimitiveType type, int detail);
// The coarsest detail whose outline keeps within a fraction of a pixel of the true round outline, for a
// cross-section `radiusPixels` in radius on screen.
int ShapeDetailForRadius(float radiusPixels);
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
