// The skins on the real templates: animator parameters fed by walking, turning towards the look point,
// both hands on the gun through IK, and garments rebound to the body's skeleton.
#include <gtest/gtest.h>

#include <vector>

#include "../combat_fixture.hpp"
#include "combat/guns/gun.hpp"
#include "combat/skins/ik_control.hpp"
#include "combat/skins/jersey_bone_breaker.hpp"
#include "combat/skins/player_skin.hpp"
#include "combat/skins/player_skin_controller.hpp"
#include "platform/animation/animator.hpp"
#include "platform/animation/skinned_mesh_renderer.hpp"
#include "platform/scene/engine.hpp"

namespace {

engine::SceneObject* Child(const char* name, engine::SceneObject* parent) {
    engine::SceneObject* o = engine::SceneObject::Create(name);
    o->SetParent(parent, false);
    return o;
}

using engine::LimbGoal;
using engine::SceneObject;
using engine::Vec3;

class SkinTest : public test::CombatFixture {
protected:
    // Runs one frame before handing out the skin, so that its first-frame setup is done. A missing
    // skin is reported but still returned as null, since gtest's fatal assertions cannot be used
    // in a function that returns a value.
    Skins::PlayerSkin* Dressed(Player* p) {
        Engine().Tick();
        Skins::PlayerSkin* skin = p->SkinController()->Skin.Get();
        EXPECT_NE(skin, nullptr);
        return skin;
    }
};

TEST_F(SkinTest, DirectionIsTheUnsignedAngleBetweenFacingAndTheFlatWalk) {
    Skins::PlayerSkin* skin = Dressed(User());
    engine::Animator* animator = skin->GetAnimator();
    ASSERT_NE(animator, nullptr);
    // The height of the walk is dropped first: {1, 7, 1} becomes (1, 1) on the ground, 45 degrees
    // from the +z facing. Left and right both give 90 because the angle has no sign. A walk with
    // no ground part, such as {0, 3, 0}, gives 0.
    struct Case {
        Vec3 walk;
        float degrees;
    } cases[] = {{{0, 0, 1}, 0},  {{1, 0, 0}, 90}, {{-1, 0, 0}, 90}, {{0, 0, -2}, 180},
                 {{1, 7, 1}, 45}, {{0, 3, 0}, 0},  {{0, 0, 0}, 0}};
    for (const Case& c : cases) {
        skin->SetMoveDirection(c.walk);
        EXPECT_NEAR(animator->GetFloat("direction"), c.degrees, 1e-3f)
            << c.walk.x << "," << c.walk.y << "," << c.walk.z;
    }
    skin->SetMoveSpeed(2.5f);
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 2.5f);
    // Idling also clears the walking speed; the 2.5 set just before makes the zero below
    // meaningful.
    skin->PlayeIdle();
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 0.0f);
    EXPECT_TRUE(animator->GetBool("Idle"));
}

TEST_F(SkinTest, LookingUpOrDownTurnsOnlyAboutTheVerticalAxis) {
    Skins::PlayerSkin* skin = Dressed(User());
    // The look point is moved to this height before use, so {3, 10, 3} becomes {3, height, 3} and
    // the body does not tilt.
    const float height = skin->Obj().Position().y;
    skin->LookAt({3, 10, 3});
    Vec3 forward = skin->Obj().Forward();
    EXPECT_NEAR(forward.y, 0.0f, 1e-5f);
    // Equal x and z put the facing on the diagonal; the sign check after it rules out the opposite
    // direction.
    EXPECT_NEAR(forward.x, forward.z, 1e-5f);
    EXPECT_GT(forward.x, 0.0f);
    EXPECT_EQ(skin->GetIKControl()->targetLookAtPos, (Vec3{3, height, 3}));
    skin->LookAt({0, -4, -5});
    forward = skin->Obj().Forward();
    EXPECT_NEAR(forward.y, 0.0f, 1e-5f);
    EXPECT_NEAR(forward.z, -1.0f, 1e-5f);
}

TEST_F(SkinTest, HandsHoldTheGunAnchorsUntilTheDanceAndNotWhileIkIsOff) {
    Player* user = User();
    Skins::PlayerSkin* skin = Dressed(user);
    IKControl* ik = skin->GetIKControl();
    Gun* gun = user->ActiveGun.Get();
    ASSERT_NE(ik, nullptr);
    ASSERT_NE(gun, nullptr);
    ASSERT_TRUE(gun->LeftHandAnchor && gun->RightHandAnchor);
    engine::Animator* animator = skin->GetAnimator();

    // Nothing is drawn headless, so no camera sees the character: it is not posed, and its hands'
    // goals are left where they were.
    const Vec3 unseen = ik->leftHandPos;
    // Moves the anchor half a unit away from the hand's goal, so a goal that was updated by
    // mistake would differ.
    gun->LeftHandAnchor->SetPosition(unseen + Vec3{0, 0.5f, 0});
    skin->UpdateHandsPosition(gun);
    EXPECT_EQ(ik->leftHandPos, unseen);

    Engine().Sight().SeeEverything(true);  // as if a camera saw every frame
    ik->HandsWeight = 0.5f;
    ik->ikWeight = 0.8f;
    skin->UpdateHandsPosition(gun);
    EXPECT_EQ(ik->leftHandPos, gun->LeftHandAnchor->Position());
    EXPECT_EQ(ik->rightHandPos, gun->RightHandAnchor->Position());
    // UpdateHandsPosition only stores the goals in the IKControl; this pass hands them to the
    // animator. The weight is the product of the two factors, 0.5 * 0.8 = 0.4, for position and
    // rotation alike.
    ik->OnIkPass(0);
    for (LimbGoal goal : {LimbGoal::LeftHand, LimbGoal::RightHand}) {
        EXPECT_FLOAT_EQ(animator->LimbGoalPositionWeight(goal), 0.4f);
        EXPECT_FLOAT_EQ(animator->LimbGoalRotationWeight(goal), 0.4f);
    }
    EXPECT_EQ(animator->LimbGoalPosition(LimbGoal::RightHand), gun->RightHandAnchor->Position());

    // Switching IK off does two things: the stored goals stop following the gun, and the next pass
    // writes weights of 0 in place of the 0.4 left from before.
    ik->IKActive = false;
    const Vec3 held = ik->leftHandPos;
    gun->LeftHandAnchor->SetPosition(held + Vec3{0, 1, 0});
    skin->UpdateHandsPosition(gun);
    EXPECT_EQ(ik->leftHandPos, held);
    ik->OnIkPass(0);
    EXPECT_FLOAT_EQ(animator->LimbGoalPositionWeight(LimbGoal::LeftHand), 0.0f);
    EXPECT_FLOAT_EQ(animator->LimbGoalRotationWeight(LimbGoal::RightHand), 0.0f);

    // Turned on again so that, in the dance, the hands are released by the disabled behaviour and
    // not by this flag.
    ik->IKActive = true;
    skin->PlayDance();
    EXPECT_TRUE(animator->GetBool("Dance"));
    EXPECT_FALSE(ik->Enabled());
    Engine().RunFrames(3);  // goal weights fall back to zero and nobody raises them again
    EXPECT_FLOAT_EQ(animator->LimbGoalPositionWeight(LimbGoal::LeftHand), 0.0f);
}

TEST_F(SkinTest, AGarmentBindsToTheBodyByBoneNameAndNamesTheOneItCannotFind) {
    SceneObject* body = SceneObject::Create("Body");
    SceneObject* hips = Child("Hips", body);
    SceneObject* spine = Child("Spine", hips);
    body->AddBehaviour<engine::SkinnedMeshRenderer>()->SetBones({hips, spine});

    SceneObject* garment = SceneObject::Create("Jersey");
    SceneObject* ownHips = Child("Hips", garment);
    SceneObject* tail = Child("Tail", garment);
    SceneObject* ownSpine = Child("Spine", garment);
    // Kept inactive while it is put together, so the JerseyBoneBreaker does not start before its
    // bones and target are set.
    garment->SetActive(false);
    // The garment lists its bones in another order, and flat where the body nests Spine under
    // Hips. Only the names can match them: index 2 here has to find the body's index 1.
    garment->AddBehaviour<engine::SkinnedMeshRenderer>()->SetBones({ownHips, tail, ownSpine});
    garment->AddBehaviour<JerseyBoneBreaker>()->target = body;
    garment->SetActive(true);
    Engine().Tick();

    const std::vector<engine::Ref<SceneObject>>& bones =
        garment->GetBehaviour<engine::SkinnedMeshRenderer>()->Bones;
    // The list keeps its length, with null in the place of the bone that was not found. Vertices
    // refer to bones by index, so closing the gap would tie the Spine's vertices to the wrong
    // bone.
    ASSERT_EQ(bones.size(), 3u);
    EXPECT_EQ(bones[0].Get(), hips);
    EXPECT_EQ(bones[1].Get(), nullptr);
    EXPECT_EQ(bones[2].Get(), spine);
    EXPECT_TRUE(log.Contains("Unable to map bone \"Tail\" to target skeleton."));
}

}  // namespace
