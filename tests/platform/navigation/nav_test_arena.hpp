#pragma once
// Small walled floors shared by the navigation tests.
#include <gtest/gtest.h>

#include <memory>

#include "platform/math/mat4.hpp"
#include "platform/navigation/navmesh_builder.hpp"

namespace navtest {

using namespace engine;

// A 20 × 20 floor centred on the origin, split by a wall along x from -6 to 6 at z = 0, so that walking
// from z = -5 to z = +5 on x = 0 means going round one end of the wall.
struct WallArena {
    static constexpr float kHalfFloor = 10.0f;
    static constexpr float kWallHalfLength = 6.0f;
    static constexpr float kWallHalfThickness = 0.2f;

    static Bounds Wall() { return Bounds({0, 1, 0}, {kWallHalfLength * 2, 2, kWallHalfThickness * 2}); }

    static void AddTo(NavMeshBuilder& b) {
        b.AddQuad(Mat4::Identity(), {kHalfFloor * 2, kHalfFloor * 2});
        Bounds w = Wall();
        b.AddBox(Mat4::Translate(w.center), Vec3::Zero(), w.Size());
    }

    static std::shared_ptr<const NavMesh> Build(NavMeshBuildSettings settings = {}) {
        NavMeshBuilder b;
        AddTo(b);
        auto result = b.Build(settings);
        EXPECT_TRUE(result.ok()) << result.error;
        return result.value;
    }
};

// A 20 × 20 floor with a closed square pen of four walls around (5, 5): the pen's inside is walkable but
// cannot be reached from outside.
struct PenArena {
    static constexpr float kCentre = 5.0f;
    static constexpr float kHalf = 3.0f;

    static Bounds Inside() { return Bounds({kCentre, 1, kCentre}, {kHalf * 2, 2, kHalf * 2}); }

    static std::shared_ptr<const NavMesh> Build() {
        NavMeshBuilder b;
        b.AddQuad(Mat4::Identity(), {20, 20});
        const float c = kCentre, half = kHalf, t = 0.3f;
        b.AddBox(Mat4::Identity(), {c, 1, c - half}, {half * 2 + t, 2, t});
        b.AddBox(Mat4::Identity(), {c, 1, c + half}, {half * 2 + t, 2, t});
        b.AddBox(Mat4::Identity(), {c - half, 1, c}, {t, 2, half * 2 + t});
        b.AddBox(Mat4::Identity(), {c + half, 1, c}, {t, 2, half * 2 + t});
        auto result = b.Build({});
        EXPECT_TRUE(result.ok()) << result.error;
        return result.value;
    }
};

// Whether the horizontal footprint of a box contains the point.
inline bool InsideFootprint(const Bounds& b, Vec3 p, float margin = 0.0f) {
    Vec3 mn = b.Min(), mx = b.Max();
    return p.x > mn.x - margin && p.x < mx.x + margin && p.z > mn.z - margin && p.z < mx.z + margin;
}

}  // namespace navtest
