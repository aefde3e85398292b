// The follow camera's framing on a portrait phone: the ground it shows beside the user's character must
// reach as far as the guns that shoot at it, or the user is hit from off screen.
#include <gtest/gtest.h>

#include <cmath>

#include "../combat/combat_fixture.hpp"
#include "core/camera/camera_manager.hpp"
#include "platform/camera/camera_brain.hpp"
#include "platform/render/camera.hpp"

namespace {

class FollowCameraReach : public test::CombatFixture {};

// Where the ray through a screen pixel meets the ground plane at height y.
engine::Vec3 OnGround(const engine::Camera& camera, engine::Vec2 pixel, float y) {
    const engine::ScreenRay ray = camera.RayThroughScreenPoint(pixel);
    return ray.GetPoint((y - ray.origin.y) / ray.direction.y);
}

TEST_F(FollowCameraReach, ShowsNineMetresEitherSideOfTheUserOnANineBySixteenScreen) {
    CameraManager::Init();
    engine::SceneObject* lensObject = engine::SceneObject::Create("Main Camera");
    auto* lens = lensObject->AddBehaviour<engine::Camera>();
    lens->FieldOfView = 30.0f;  // the rig's own lens must win over whatever the camera was authored with
    lensObject->AddBehaviour<engine::CameraBrain>();
    lens->SetPixelSize(1080, 1920);

    Player* user = User({3, 0, -4});
    for (int i = 0; i < 3; ++i) Engine().Tick();

    const engine::Vec3 feet = user->Obj().Position();
    const engine::Vec3 atUser = lens->WorldToScreen(feet);
    ASSERT_GT(atUser.z, 0.0f) << "the user is behind the camera";
    EXPECT_NEAR(atUser.x, 540.0f, 1.0f) << "the user stands at the screen's centre line";

    const float left = (feet - OnGround(*lens, {0.0f, atUser.y}, feet.y)).Length();
    const float right = (OnGround(*lens, {1080.0f, atUser.y}, feet.y) - feet).Length();
    EXPECT_GE(left, 9.0f);
    EXPECT_GE(right, 9.0f);

    // Still readable: a character's 1.8 m height spans at least 3.5 % of the screen's height (34 px in
    // the default window).
    const engine::Vec3 head = lens->WorldToScreen(feet + engine::Vec3{0, 1.8f, 0});
    EXPECT_GE((head.y - atUser.y) / 1920.0f, 0.035f);
}

}  // namespace
