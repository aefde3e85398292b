#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "platform/math/quat.hpp"
#include "platform/navigation/navmesh_builder.hpp"
#include "tests/platform/navigation/nav_test_arena.hpp"

using namespace engine;
using navtest::WallArena;

namespace {

float PathLength(const std::vector<Vec3>& corners) {
    float d = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i) d += Vec3::Distance(corners[i - 1], corners[i]);
    return d;
}

}  // namespace

TEST(NavMeshBuild, FloorIsWalkableAndWallsAndTheirMarginAreNot) {
    auto mesh = WallArena::Build();
    ASSERT_TRUE(mesh);
    EXPECT_GT(mesh->PolygonCount(), 0);

    EXPECT_TRUE(mesh->IsOnMesh({0, 0, -5}));
    EXPECT_TRUE(mesh->IsOnMesh({-8, 0, 8}));
    // The wall's footprint, and the agent's radius around it, are cut out of the floor.
    EXPECT_FALSE(mesh->IsOnMesh({0, 0, 0}));
    EXPECT_FALSE(mesh->IsOnMesh({5, 0, 0.1f}));
    EXPECT_FALSE(mesh->IsOnMesh({0, 0, 0.65f}));
    EXPECT_TRUE(mesh->IsOnMesh({0, 0, 1.1f}));
    // The floor's rim too, and nothing floats above the floor or lies beyond it.
    EXPECT_FALSE(mesh->IsOnMesh({9.8f, 0, 3}));
    EXPECT_FALSE(mesh->IsOnMesh({0, 1.5f, -5}));
    EXPECT_FALSE(mesh->IsOnMesh({30, 0, 0}));

    Bounds walk = mesh->WalkableBounds();
    EXPECT_LT(walk.Max().x, WallArena::kHalfFloor);
    EXPECT_GT(walk.Min().x, -WallArena::kHalfFloor);
    // Recast puts the surface on top of the floor's voxels: a cell height or two above the floor itself.
    EXPECT_GE(walk.Min().y, 0.0f);
    EXPECT_LE(walk.Max().y, 0.25f);
}

TEST(NavMeshBuild, TransformedPiecesKeepTheirUpFacesUp) {
    // A rotated, mirrored crate on a floor, and a mirrored raised platform given as a local-space mesh:
    // whatever the transforms do to the winding, the crate blocks and the platform top is walkable.
    NavMeshBuilder b;
    b.AddQuad(Mat4::Identity(), {20, 20});
    b.AddBox(Mat4::TRS({3, 0.5f, 3}, Quat::Euler(0, 45, 0), {-1, 1, 1}), Vec3::Zero(), {2, 1, 2});
    const Vec3 patch[] = {{-2, 0, -2}, {-2, 0, 2}, {2, 0, 2}, {2, 0, -2}};
    const int patchTris[] = {0, 1, 2, 0, 2, 3};
    b.AddMesh(Mat4::TRS({-5, 3, -5}, Quat::Identity(), {1, 1, -1}), patch, patchTris);
    auto result = b.Build({});
    ASSERT_TRUE(result.ok()) << result.error;
    const NavMesh& mesh = *result.value;
    EXPECT_FALSE(mesh.IsOnMesh({3, 0, 3}));
    EXPECT_FALSE(mesh.IsOnMesh({3, 0, 4.2f}));  // inside the rotated corner's reach
    EXPECT_TRUE(mesh.IsOnMesh({3, 0, 6}));
    EXPECT_TRUE(mesh.IsOnMesh({-5, 3, -5}));
}

TEST(NavMeshBuild, BadInputFailsWithAMessageNamingTheProblem) {
    const Vec3 tri[] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    const Vec3 nan[] = {{0, 0, 0}, {std::numeric_limits<float>::quiet_NaN(), 0, 1}, {1, 0, 0}};
    const int good[] = {0, 1, 2};
    const int outOfRange[] = {0, 1, 7};
    const int ragged[] = {0, 1};
    NavMeshBuildSettings zeroCell;
    zeroCell.cellSize = 0.0f;
    NavMeshBuildSettings tinyCell;
    tinyCell.cellSize = 0.001f;
    NavMeshBuildSettings flatSlope;
    flatSlope.agentMaxSlope = 90.0f;

    struct Case {
        const char* name;
        std::function<void(NavMeshBuilder&)> add;
        NavMeshBuildSettings settings;
        const char* expected;
    };
    const Case cases[] = {
        {"nothing added", [](NavMeshBuilder&) {}, {}, "no geometry"},
        {"index out of range",
         [&](NavMeshBuilder& b) { b.AddTriangles(tri, outOfRange); },
         {},
         "index 2 is 7"},
        {"ragged index list", [&](NavMeshBuilder& b) { b.AddTriangles(tri, ragged); }, {}, "multiple of 3"},
        {"NaN vertex", [&](NavMeshBuilder& b) { b.AddTriangles(nan, good); }, {}, "vertex 1"},
        {"second piece is bad",
         [&](NavMeshBuilder& b) {
             b.AddTriangles(tri, good);
             b.AddTriangles(tri, outOfRange);
         },
         {},
         "geometry #1"},
        {"zero cell size",
         [](NavMeshBuilder& b) {
             b.AddQuad(Mat4::Identity(), {10, 10});
         },
         zeroCell, "cellSize"},
        {"slope of 90",
         [](NavMeshBuilder& b) {
             b.AddQuad(Mat4::Identity(), {10, 10});
         },
         flatSlope, "agentMaxSlope"},
        {"grid too fine",
         [](NavMeshBuilder& b) {
             b.AddQuad(Mat4::Identity(), {40, 40});
         },
         tinyCell, "raise cellSize"},
        {"walls only",
         [](NavMeshBuilder& b) {
             b.AddBox(Mat4::Identity(), Vec3::Zero(), {0.3f, 3, 10});
         },
         {},
         "no walkable surface"},
        {"floor narrower than the agent",
         [](NavMeshBuilder& b) {
             b.AddQuad(Mat4::Identity(), {0.6f, 10});
         },
         {},
         "no walkable surface"},
    };
    for (const Case& c : cases) {
        NavMeshBuilder b;
        c.add(b);
        auto result = b.Build(c.settings);
        EXPECT_FALSE(result.ok()) << c.name;
        EXPECT_FALSE(result.value) << c.name;
        EXPECT_NE(result.error.find(c.expected), std::string::npos) << c.name << ": " << result.error;
    }
}

TEST(NavMeshQuery, SamplePositionFindsTheNearestWalkablePoint) {
    auto mesh = WallArena::Build();
    // From inside the wall, the nearest walkable point is just past the wall face plus the agent radius.
    auto hit = mesh->SamplePosition({2, 0, 0.1f}, 2.0f);
    ASSERT_TRUE(hit);
    EXPECT_TRUE(mesh->IsOnMesh(hit->position));
    EXPECT_NEAR(hit->position.x, 2.0f, 0.05f);
    EXPECT_GT(hit->position.z, 0.6f);
    EXPECT_LT(hit->position.z, 1.05f);
    EXPECT_NEAR(hit->distance, Vec3::Distance(hit->position, {2, 0, 0.1f}), 1e-4f);
    // Not within the radius asked for, even though the search box would reach the floor.
    EXPECT_FALSE(mesh->SamplePosition({2, 0, 0.1f}, 0.3f));
    EXPECT_FALSE(mesh->SamplePosition({0, 0, 50}, 5.0f));
    EXPECT_FALSE(mesh->SamplePosition({0, std::numeric_limits<float>::infinity(), 0}, 5.0f));
}

TEST(NavMeshQuery, PathGoesRoundTheWall) {
    auto mesh = WallArena::Build();
    std::vector<Vec3> corners;
    ASSERT_EQ(mesh->FindPath({0, 0, -5}, {0, 0, 5}, corners), NavPathStatus::Complete);
    ASSERT_GE(corners.size(), 3u);
    EXPECT_NEAR(Vec3::Distance(corners.front(), {0, 0, -5}), 0.0f, 0.1f);
    EXPECT_NEAR(Vec3::Distance(corners.back(), {0, 0, 5}), 0.0f, 0.1f);
    // Round an end of the wall: at least as long as the two legs via the nearer wall end.
    const float viaEnd = 2.0f * std::hypot(WallArena::kWallHalfLength + 0.5f, 5.0f);
    EXPECT_GT(PathLength(corners), viaEnd - 0.5f);
    EXPECT_LT(PathLength(corners), viaEnd + 1.0f);
    for (std::size_t i = 1; i + 1 < corners.size(); ++i)
        EXPECT_GE(std::fabs(corners[i].x), WallArena::kWallHalfLength)
            << "corner " << i << " at " << corners[i].x;

    // Off the mesh altogether.
    EXPECT_EQ(mesh->FindPath({0, 0, -5}, {0, 0, 60}, corners), NavPathStatus::Invalid);
    EXPECT_TRUE(corners.empty());
}

TEST(NavMeshQuery, PathIntoAWalledPenIsPartial) {
    using navtest::PenArena;
    auto mesh = PenArena::Build();
    ASSERT_TRUE(mesh);
    const Vec3 goal{PenArena::kCentre, 0, PenArena::kCentre};
    ASSERT_TRUE(mesh->IsOnMesh(goal));
    std::vector<Vec3> corners;
    ASSERT_EQ(mesh->FindPath({-5, 0, -5}, goal, corners), NavPathStatus::Partial);
    ASSERT_FALSE(corners.empty());
    // It ends outside the pen, at the reachable point nearest the goal.
    EXPECT_FALSE(navtest::InsideFootprint(PenArena::Inside(), corners.back()));
    EXPECT_LT(Vec3::Distance(corners.back(), goal), PenArena::kHalf * 1.5f + 1.0f);
}

TEST(NavMeshQuery, RaycastStopsAtTheWallEdge) {
    auto mesh = WallArena::Build();
    NavRayHit hit = mesh->CastRay({0, 0, -5}, {0, 0, 5});
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.x, 0.0f, 0.01f);
    EXPECT_GT(hit.position.z, -1.05f);
    EXPECT_LT(hit.position.z, -0.6f);
    EXPECT_NEAR(hit.distance, hit.position.z + 5.0f, 0.02f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 0.05f);  // back towards the start

    NavRayHit clear = mesh->CastRay({-8, 0, -5}, {8, 0, -5});
    EXPECT_FALSE(clear.hit);
    EXPECT_NEAR(clear.position.x, 8.0f, 1e-3f);
    EXPECT_NEAR(clear.distance, 16.0f, 1e-3f);
    EXPECT_EQ(clear.normal, Vec3::Zero());

    EXPECT_TRUE(mesh->CastRay({0, 0, 60}, {0, 0, 70}).hit);  // no mesh to start from
}
