/*
 * Drives an animator on a small hand-built skeleton, frame by frame, and checks the state machine,
 * the bone rotations, the hand goals, posing by visibility and mesh skinning. One JSON controller
 * serves most tests: a test sets parameters, ticks the engine, then reads the state of layer 0 or
 * the bones. Frame counts matter throughout, because the fixture runs 60 frames a second and the
 * tick that starts a blend does not advance it. The skeleton's slots are indexed by human bone, so
 * tests can reach a bone without searching the scene.
 */
#include <gtest/gtest.h>

#include "platform/animation/animation_module.hpp"
#include "platform/animation/animator.hpp"
#include "platform/animation/skinned_mesh_renderer.hpp"
#include "support/engine_fixture.hpp"

using namespace engine;

namespace {

// Open and Hit are entered without a duration, so they become current on the tick that starts
// them, while Walk and Dance blend in. Hit leaves by itself at its end; Open has no way out and
// holds its last frame. The Upper layer has weight 0 but still asks for an IK pass.
const char* kSkin = R"({
  "parameters": [{"name": "speed", "type": "float"}, {"name": "Dance", "type": "bool"},
                 {"name": "Open", "type": "trigger"}, {"name": "Hits", "type": "int"}],
  "clips": [{"name": "LidOpen", "length": 0.5, "loop": false, "curves": [
              {"path": "Body/Lid", "property": "localEulerAngles.x", "keys": [[0, 0, 180, 180], [0.5, 90, 180, 180]]}]}],
  "layers": [{"name": "Base Layer", "ikPass": true, "default": "Idle",
    "states": [{"name": "Idle", "motion": "Idle"},
               {"name": "Walk", "motion": "Walk", "length": 0.8, "speedParameter": "speed"},
               {"name": "Dance", "motion": "Dance", "length": 2},
               {"name": "Open", "motion": "LidOpen"},
               {"name": "Hit", "motion": "Hit", "length": 0.4}],
    "transitions": [
      {"from": "Any", "to": "Dance", "duration": 0.25, "conditions": [{"parameter": "Dance", "mode": "If"}]},
      {"from": "Idle", "to": "Walk", "duration": 0.1, "conditions": [{"parameter": "speed", "mode": "Greater", "threshold": 0.1}]},
      {"from": "Walk", "to": "Idle", "duration": 0.1, "conditions": [{"parameter": "speed", "mode": "Less", "threshold": 0.1}]},
      {"from": "Idle", "to": "Open", "conditions": [{"parameter": "Open", "mode": "If"}]},
      {"from": "Idle", "to": "Hit", "conditions": [{"parameter": "Hits", "mode": "Equals", "threshold": 2}]},
      {"from": "Hit", "to": "Idle", "exitTime": 1}]},
   {"name": "Upper", "ikPass": true, "weight": 0, "states": [{"name": "Empty"}]}]
})";

// Records the IK layers it is asked about and puts the right hand on a point.
class HandsOnGun : public Behaviour {
    ARENA_BEHAVIOUR(HandsOnGun, Behaviour)
public:
    std::vector<int> layers;
    Vec3 grip;
    float weight = 1.0f;
    // The goals are set again on each pass. The list keeps growing over ticks, so a test that
    // compares it exactly must count the passes since the hook was added.
    void OnIkPass(int layer) override {
        layers.push_back(layer);
        auto* a = GetBehaviour<Animator>();
        a->SetLimbGoalPosition(LimbGoal::RightHand, grip);
        a->SetLimbGoalPositionWeight(LimbGoal::RightHand, weight);
        a->SetLimbGoalRotation(LimbGoal::RightHand, Quat::Euler(0, 90, 0));
        a->SetLimbGoalRotationWeight(LimbGoal::RightHand, weight);
    }
};

class Animation : public test::EngineFixture {
protected:
    // Declared ahead of the animator and built before the constructor body runs, so the module
    // exists when BuildSkin adds the first Animator.
    AnimationModule animation{engine};
    SceneObject* skin = SceneObject::Create("skin");
    Animator* animator = nullptr;
    // Filled by BuildSkin; a bone it does not add stays null here.
    SceneObject* bones[kHumanBoneCount] = {};

    Animation() { animator = BuildSkin(skin, bones); }
    // A primitive character: hips, spine, head; arms hanging along x; legs down.
    static Animator* BuildSkin(SceneObject* root, SceneObject* (&slots)[kHumanBoneCount]) {
        // HumanBone::Count stands for "no parent" and hangs the bone on the root. Other parents
        // are looked up in the slots, so a parent must be added before its children or the lookup
        // yields null.
        auto add = [&](HumanBone b, HumanBone parent, Vec3 at) {
            SceneObject* p = parent == HumanBone::Count ? root : slots[static_cast<size_t>(parent)];
            SceneObject* o = p->CreateChild(HumanBoneName(b));
            o->SetLocalPosition(at);
            slots[static_cast<size_t>(b)] = o;
        };
        add(HumanBone::Hips, HumanBone::Count, {0, 1, 0});
        add(HumanBone::Spine, HumanBone::Hips, {0, 0.3f, 0});
        add(HumanBone::Head, HumanBone::Spine, {0, 0.5f, 0});
        add(HumanBone::RightUpperArm, HumanBone::Spine, {0.3f, 0.4f, 0});
        // The small z offset makes the upper arm sqrt(0.3² + 0.02²), about 0.3007 long, which is
        // the length the IK test expects to find unchanged.
        add(HumanBone::RightLowerArm, HumanBone::RightUpperArm, {0.3f, 0, 0.02f});
        add(HumanBone::RightHand, HumanBone::RightLowerArm, {0.3f, 0, 0});
        add(HumanBone::LeftUpperLeg, HumanBone::Hips, {-0.15f, 0, 0});
        add(HumanBone::RightUpperLeg, HumanBone::Hips, {0.15f, 0, 0});
        // The names form the path "Body/Lid" that the LidOpen curve is bound to; they are in place
        // before the controller is set.
        root->CreateChild("Body")->CreateChild("Lid");
        Animator* a = root->AddBehaviour<Animator>();
        a->SetController(AnimatorController::Parse(kSkin, "skin.json"));
        return a;
    }
    // During a blend this still names the state being left, so a test for the target has to wait
    // until the blend is over.
    bool In(const char* state) { return animator->CurrentStateInfo(0).IsName(state); }
};

TEST_F(Animation, ControllerErrorsNameThePlace) {
    struct Case {
        std::string json, fragment;
    };
    // The fragments are matched as substrings, so the rest of a message may change freely. The
    // last case has two faults, a bad parameter type and no layers, and expects the first to be
    // reported: parameters have to be checked before layers.
    const Case cases[] = {
        {R"({"layers": []})", "layers: a controller needs at least one layer"},
        {R"({"layers": [{"name": "L", "states": [{"name": "A", "motion": "Swim"}]}]})",
         "unknown motion 'Swim'"},
        {R"({"layers": [{"name": "L", "states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]}]})",
         "layers[0].transitions[0]: no state 'B' in layer 'L'"},
        {R"({"layers": [{"name": "L", "states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A",
             "conditions": [{"parameter": "go", "mode": "If"}]}]}]})",
         "unknown parameter 'go'"},
        {R"({"parameters": [{"name": "go", "type": "bool"}], "layers": [{"name": "L", "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "go", "mode": "Greater"}]}]}]})",
         "mode 'Greater' does not apply to parameter 'go'"},
        {R"({"parameters": [{"name": "x", "type": "double"}], "layers": []})",
         "unknown parameter type 'double'"},
    };
    for (const auto& c : cases) {
        try {
            AnimatorController::Parse(c.json, "ctl.json");
            // Not fatal, so the remaining cases still run after one is wrongly accepted.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const AnimatorError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}

TEST_F(Animation, TransitionsFollowParametersByNameOrId) {
    static const int32_t speedId = AnimatorHash("speed");
    EXPECT_TRUE(In("Idle"));
    EXPECT_EQ(animator->CurrentStateInfo(0).fullPathHash, AnimatorHash("Base Layer.Idle"));
    animator->SetFloat(speedId, 2.0f);
    engine.Tick();
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(In("Idle"));  // the source stays current until the blend ends
    EXPECT_TRUE(animator->NextStateInfo(0).IsName("Walk"));
    // The tick above started the blend; these 6 frames are the 0.1 s it lasts.
    engine.RunFrames(6);
    EXPECT_TRUE(In("Walk"));
    EXPECT_FALSE(animator->IsInTransition(0));
    // Walk's speed is scaled by "speed": 2 × the 0.1 s of the blend over a 0.8 s cycle.
    EXPECT_NEAR(animator->CurrentStateInfo(0).normalizedTime, 2.0f * 0.1f / 0.8f, 1e-3f);
    animator->SetFloat("speed", 0.0f);
    // One frame to start the blend back and six to finish it.
    engine.RunFrames(7);
    EXPECT_TRUE(In("Idle"));
    animator->SetBool("Dance", true);
    // The 0.25 s blend takes 15 frames after the one that starts it, so 20 are enough to make
    // Dance current.
    engine.RunFrames(20);
    EXPECT_TRUE(In("Dance"));
    engine.RunFrames(20);
    EXPECT_TRUE(In("Dance"));  // any-state transitions do not restart their own target
    // 39 frames after its start Dance has played 0.65 s of 2 s, about 0.33. Starting again at the
    // end of each blend would hold it near 0.13, below the limit.
    EXPECT_GT(animator->CurrentStateInfo(0).normalizedTime, 0.2f);
}

TEST_F(Animation, TriggersAreConsumedAndExitTimesWait) {
    animator->SetInteger("Hits", 2);
    engine.Tick();
    EXPECT_TRUE(In("Hit"));
    // 23 frames are 0.383 s, just short of Hit's 0.4 s, so the exit must not have fired yet.
    engine.RunFrames(23);
    EXPECT_TRUE(In("Hit"));
    engine.Tick();  // 0.4 s: played to its end
    EXPECT_TRUE(In("Idle"));
    // While Hits stays at 2 the way from Idle to Hit remains open, so it is cleared before Open is
    // triggered.
    animator->SetInteger("Hits", 0);
    animator->SetTrigger("Open");
    engine.Tick();
    EXPECT_TRUE(In("Open"));
    // Taking the transition resets the trigger; left set, it would fire again the next time Idle
    // is current.
    EXPECT_FALSE(animator->GetBool("Open"));
    // 40 frames are 0.67 s, past the 0.5 s clip. As it does not loop, the lid must rest at its
    // last key, 90 degrees.
    engine.RunFrames(40);
    AnimatorStateSnapshot info = animator->CurrentStateInfo(0);
    EXPECT_GE(info.normalizedTime, 1.0f);
    EXPECT_NEAR(skin->FindChild("Body")->FindChild("Lid")->LocalEulerAngles().x, 90.0f, 0.01f);
}

TEST_F(Animation, UnknownParameterWarnsOnceAndChangesNothing) {
    // Two bad calls, an unknown name and a bool written to a float parameter, must give one
    // warning in total and leave the float at 0.
    animator->SetFloat("sped", 1.0f);
    animator->SetBool("speed", true);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(animator->GetFloat("speed"), 0.0f);
}

TEST_F(Animation, ProceduralWalkSwingsTheLegsInOppositePhase) {
    SceneObject* left = bones[static_cast<size_t>(HumanBone::LeftUpperLeg)];
    SceneObject* right = bones[static_cast<size_t>(HumanBone::RightUpperLeg)];
    animator->SetFloat("speed", 1.0f);
    engine.RunFrames(18);  // blended in, 0.2 s into a 0.8 s cycle: the swing's peak
    // DeltaAngle gives a signed angle, so a backward swing read as 340 degrees counts as -20 and
    // the two legs can be compared as opposites.
    float l = DeltaAngle(0.0f, left->LocalEulerAngles().x);
    float r = DeltaAngle(0.0f, right->LocalEulerAngles().x);
    EXPECT_GT(std::fabs(l), 15.0f);
    EXPECT_NEAR(l, -r, 1.0f);
}

TEST_F(Animation, BonesTheMotionLeavesAloneHoldTheirRestEvenAfterBeingTurned) {
    SceneObject* head = bones[static_cast<size_t>(HumanBone::Head)];  // the walk does not move it
    SceneObject* leg = bones[static_cast<size_t>(HumanBone::LeftUpperLeg)];
    // Neither rest is the identity, so a pose that fell back to zero rotation would be noticed.
    const Quat headRest = Quat::Euler(10, 20, 30), legRest = Quat::Euler(0, 0, 15);
    head->SetLocalRotation(headRest);
    leg->SetLocalRotation(legRest);
    animator->Rebind();  // binding takes the rest rotations as they are now
    animator->SetFloat("speed", 1.0f);
    engine.RunFrames(18);
    EXPECT_LT(Quat::Angle(head->LocalRotation(), headRest), 1e-3f);
    EXPECT_GT(Quat::Angle(leg->LocalRotation(), legRest), 10.0f);
    head->SetLocalRotation(Quat::Euler(0, 90, 0));  // as a limb-goal pass or a script would
    engine.Tick();
    EXPECT_LT(Quat::Angle(head->LocalRotation(), headRest), 1e-3f);
}

TEST_F(Animation, IKHookGetsItsLayersAndTheHandReachesItsGoal) {
    SceneObject* hand = bones[static_cast<size_t>(HumanBone::RightHand)];
    // Taken before the first tick, so it is the built pose without the idle motion; the last
    // distance check allows 0.05 for that.
    const Vec3 rest = hand->Position();
    auto* hands = skin->AddBehaviour<HandsOnGun>();
    // The shoulder is at (0.3, 1.7, 0), so this point is about 0.47 away, within the arm's reach
    // of roughly 0.6.
    hands->grip = {0.5f, 2.0f, 0.3f};
    engine.Tick();
    // One tick gives one pass per layer in order, the zero-weight Upper layer included.
    EXPECT_EQ(hands->layers, (std::vector<int>{0, 1}));
    EXPECT_LT(Vec3::Distance(hand->Position(), hands->grip), 1e-3f);
    EXPECT_LT(Quat::Angle(hand->Rotation(), Quat::Euler(0, 90, 0)), 0.1f);
    // Shoulder to elbow keeps its length: the solve bends the arm, it does not stretch it.
    EXPECT_NEAR(Vec3::Distance(bones[static_cast<size_t>(HumanBone::RightUpperArm)]->Position(),
                               bones[static_cast<size_t>(HumanBone::RightLowerArm)]->Position()),
                0.3006f, 1e-3f);

    hands->grip = {5, 5, 5};  // out of reach: the arm points there, stretched out
    engine.Tick();
    Vec3 shoulder = bones[static_cast<size_t>(HumanBone::RightUpperArm)]->Position();
    Vec3 toHand = (hand->Position() - shoulder).Normalized();
    // A dot product above 0.999 means the two directions differ by less than about 2.6 degrees.
    EXPECT_GT(Vec3::Dot(toHand, (hands->grip - shoulder).Normalized()), 0.999f);

    hands->weight = 0.0f;  // the hand goes back to the animated pose
    engine.Tick();
    EXPECT_LT(Vec3::Distance(hand->Position(), rest), 0.05f);  // the idle only breathes
    EXPECT_EQ(animator->LimbGoalPositionWeight(LimbGoal::RightHand), 0.0f);
}

// What a camera 10 m behind `eye`'s point sees: a 4 m wide box along +z.
ViewVolume ViewFrom(Vec3 eye) {
    ViewVolume v;
    // The box follows the eye sideways: an eye at x = 8 sees x from 6 to 10, and depths from 0.1
    // to 50 in front of it.
    EXPECT_TRUE(v.SetFrom(Mat4::Orthographic(-2, 2, -2, 2, 0.1f, 50) * Mat4::View(eye, Quat::Identity())));
    return v;
}

TEST_F(Animation, PosingOnlyWhenSeenHoldsTheBonesUnseenAndPosesAsIfNeverStoppedOnceSeen) {
    // The twin gets the same controller, speed and frames but is never held back, so its bones
    // show what the other's should be once it is seen.
    SceneObject* twinBones[kHumanBoneCount] = {};
    Animator* twin = BuildSkin(SceneObject::Create("twin"), twinBones);  // poses every frame
    // Added to one character alone, which makes the arms differ; the comparison with the twin
    // therefore uses a leg.
    auto* hands = skin->AddBehaviour<HandsOnGun>();
    hands->grip = {0.5f, 2.0f, 0.3f};
    animator->PoseOnlyWhenSeen = true;
    animator->SeenRadius = 1.5f;
    const size_t leg = static_cast<size_t>(HumanBone::LeftUpperLeg);
    const Quat rest = bones[leg]->LocalRotation();
    for (Animator* a : {animator, twin}) a->SetFloat("speed", 1.0f);

    engine.RunFrames(10);                       // nothing was drawn: nothing is seen
    // This view begins at x = 6, far beyond the 1.5 radius around a character standing near x = 0.
    engine.Sight().Add(ViewFrom({8, 1, -10}));  // a camera drew a frame, looking elsewhere
    engine.RunFrames(7);
    EXPECT_TRUE(In("Walk"));  // the state machine went on
    EXPECT_LT(Quat::Angle(bones[leg]->LocalRotation(), rest), 1e-4f);
    EXPECT_TRUE(hands->layers.empty());  // and no IK pass ran
    EXPECT_FALSE(animator->WillPose());
    EXPECT_TRUE(twin->WillPose());
    EXPECT_GT(Quat::Angle(twinBones[leg]->LocalRotation(), rest), 15.0f);

    // The earlier view is dropped, so the answer below depends on the new one alone.
    engine.Sight().Clear();
    engine.Sight().Add(ViewFrom({1.2f, 1, -10}));  // the sphere reaches into this one's side
    EXPECT_TRUE(animator->WillPose());
    engine.Tick();
    // After 17 unposed frames a single posed one must match the twin, so the pose has to come from
    // the state's time and not from the bones' previous rotations.
    EXPECT_LT(Quat::Angle(bones[leg]->LocalRotation(), twinBones[leg]->LocalRotation()), 1e-4f);
    // Exactly one tick's passes: the unseen frames must not be made up for.
    EXPECT_EQ(hands->layers, (std::vector<int>{0, 1}));
    EXPECT_TRUE(bones[leg]->HasFlag(kObjectPlacedForThePicture));
    EXPECT_FALSE(twinBones[leg]->HasFlag(kObjectPlacedForThePicture));
}

TEST_F(Animation, SkinnedMeshFollowsItsBonesAndCanBeRebound) {
    auto mesh = std::make_shared<SkinnedMesh>();
    mesh->vertices = {{0, 1, 0}, {1, 1, 0}};
    mesh->weights = {BoneWeight{{0, 0, 0, 0}, {1, 0, 0, 0}}, BoneWeight{{0, 1, 0, 0}, {0.5f, 0.5f, 0, 0}}};
    // Each bind pose undoes its bone's starting position, (0, 1, 0) and (1, 1, 0), so with the
    // bones placed there the vertices come out unchanged.
    mesh->bindPoses = {Mat4::Translate({0, -1, 0}), Mat4::Translate({-1, -1, 0})};
    SceneObject* garment = SceneObject::Create("garment");
    auto* renderer = garment->AddBehaviour<SkinnedMeshRenderer>();
    renderer->Mesh = AssetRef<SkinnedMesh>(mesh);
    SceneObject* a = SceneObject::Create("a");
    SceneObject* b = SceneObject::Create("b");
    a->SetPosition({0, 1, 0});
    b->SetPosition({1, 1, 0});
    renderer->SetBones({a, b});
    std::vector<Vec3> out;
    ASSERT_TRUE(renderer->Skin(out));
    EXPECT_EQ(out[0], (Vec3{0, 1, 0}));
    EXPECT_EQ(out[1], (Vec3{1, 1, 0}));
    // Bone b now carries the second vertex to (1, 3, 0) while a keeps it at (1, 1, 0); the equal
    // weights meet at (1, 2, 0).
    b->SetPosition({1, 3, 0});
    renderer->Skin(out);
    EXPECT_EQ(out[1], (Vec3{1, 2, 0}));  // half on each bone
    SceneObject* other = SceneObject::Create("other");
    other->SetPosition({0, 5, 0});
    // Bones are matched to bind poses by position in the list, so the new object takes over slot 0
    // and with it the first vertex.
    renderer->SetBones({other, b});
    renderer->Skin(out);
    EXPECT_EQ(out[0], (Vec3{0, 5, 0}));
    // There are two bones, so index 7 points past the list. Skin must report failure rather than
    // read it.
    mesh->weights[0].bone[0] = 7;
    EXPECT_FALSE(renderer->Skin(out));
}

}  // namespace
