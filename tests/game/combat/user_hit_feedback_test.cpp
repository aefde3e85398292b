// The user feels every hit: taken ones jolt the camera and flash the character red, delivered ones blink
// the crosshair.
#include <gtest/gtest.h>

#include "combat/control/user_hit_feedback.hpp"
#include "combat/guns/gun.hpp"
#include "combat_fixture.hpp"
#include "platform/camera/camera_brain.hpp"
#include "platform/render/camera.hpp"
#include "ui/hud/crosshair.hpp"

namespace {

class UserFeedback : public test::CombatFixture {
protected:
    UserFeedback() {
        engine::SceneObject* lens = engine::SceneObject::Create("Main Camera");
        lens->AddBehaviour<engine::Camera>()->IsMain = true;
        brain = lens->AddBehaviour<engine::CameraBrain>();
    }
    engine::CameraBrain* brain = nullptr;
};

TEST_F(UserFeedback, AHitTakenJoltsTheCameraAndAHitDeliveredBlinksTheCrosshair) {
    Player* user = User();
    Player* bot = Bot({3, 0, 0});
    Engine().RunFrames(2);
    user->Activate();  // as the match begins: shows the crosshair
    Engine().Tick();
    auto* feedback = user->GetBehaviour<UserHitFeedback>();
    ASSERT_NE(feedback, nullptr) << "the user's template carries it";

    user->Hit(5, bot->ActiveGun.Get(), nullptr, {0, 0, 1});
    Engine().Tick();
    EXPECT_EQ(feedback->HitsTaken(), 1);
    EXPECT_TRUE(brain->IsShaking());
    Engine().RunFrames(30);
    EXPECT_FALSE(brain->IsShaking()) << "short";

    // A bot's hit on another bot, or the user healing, is not a hit on the user.
    Player* other = Bot({-3, 0, 0});
    Engine().Tick();
    other->Hit(5, bot->ActiveGun.Get(), nullptr, {0, 0, 1});
    user->Heal(5);
    Engine().Tick();
    EXPECT_EQ(feedback->HitsTaken(), 1);
    EXPECT_FALSE(brain->IsShaking());

    ::Crosshair* crosshair = user->Crosshair.Get();
    ASSERT_NE(crosshair, nullptr);
    ASSERT_NE(crosshair->Sprite(), nullptr);
    const float rest = crosshair->Sprite()->Obj().LocalScale().x;
    bot->Hit(5, user->ActiveGun.Get(), nullptr, {0, 0, 1});
    user->OnDamageDelivered.Raise(bot);  // what the user's bullet does after its hit
    // The crosshair sits on a canvas scaled to centimetres: the bump is half as large again, not 150 times.
    EXPECT_NEAR(crosshair->Sprite()->Obj().LocalScale().x / rest, 1.5f, 1e-3f);
    ASSERT_TRUE(crosshair->HitMarker);
    EXPECT_TRUE(crosshair->HitMarker->ActiveFlag());
    Engine().RunFrames(20);
    EXPECT_FLOAT_EQ(crosshair->Sprite()->Obj().LocalScale().x, rest);
}

}  // namespace
