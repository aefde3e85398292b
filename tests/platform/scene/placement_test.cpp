// World placement read back through a hierarchy: every kind of change above an object reaches its world
// rotation and matrix, however often they were asked for before.
#include <gtest/gtest.h>

#include <functional>

#include "platform/scene/scene_object.hpp"
#include "support/engine_fixture.hpp"

using namespace engine;

namespace {

class Placement : public test::EngineFixture {
protected:
    // root > arm > hand, each turned and moved a little, and both asked about once so that their answers
    // are kept.
    Placement() {
        root = SceneObject::Create("Root");
        arm = root->CreateChild("Arm");
        hand = arm->CreateChild("Hand");
        other = SceneObject::Create("Other");
        root->SetLocalRotation(Quat::Euler({0, 30, 0}));
        arm->SetLocalPositionAndRotation({1, 0, 0}, Quat::Euler({20, 0, 0}));
        hand->SetLocalPositionAndRotation({0, 0, 1}, Quat::Euler({0, 0, 45}));
        other->SetLocalPositionAndRotation({5, 0, 0}, Quat::Euler({0, -90, 0}));
        (void)hand->Rotation();
        (void)hand->LocalToWorld();
    }

    // What the hand's world rotation must be, worked out from the local rotations up the chain.
    static Quat Expected(const SceneObject& o) {
        Quat q = o.LocalRotation();
        for (const SceneObject* p = o.Parent(); p; p = p->Parent()) q = p->LocalRotation() * q;
        return q;
    }

public:
    SceneObject* root = nullptr;
    SceneObject* arm = nullptr;
    SceneObject* hand = nullptr;
    SceneObject* other = nullptr;
};

TEST_F(Placement, EveryChangeAboveReachesTheWorldRotationAndMatrix) {
    struct Case {
        const char* what;
        std::function<void(Placement&)> change;
    };
    const Case cases[] = {
        {"grandparent turned",
         [](Placement& p) {
             p.root->SetLocalRotation(Quat::Euler({0, 75, 0}));
         }},
        {"parent turned in world",
         [](Placement& p) {
             p.arm->SetRotation(Quat::Euler({0, 0, 90}));
         }},
        {"parent rotated",
         [](Placement& p) {
             p.arm->Rotate({0, 10, 0}, Space::World);
         }},
        {"own local turn",
         [](Placement& p) {
             p.hand->SetLocalEulerAngles({5, 6, 7});
         }},
        {"moved to another parent, local kept", [](Placement& p) { p.hand->SetParent(p.other, false); }},
        {"moved to another parent, world kept", [](Placement& p) { p.arm->SetParent(p.other, true); }},
        {"parent made a root", [](Placement& p) { p.arm->SetParent(nullptr, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(*this);
        const Quat want = Expected(*hand);
        EXPECT_LT(Quat::Angle(hand->Rotation(), want), 0.01f);
        EXPECT_LT(Vec3::Distance(hand->Forward(), want * Vec3::Forward()), 1e-4f);
        EXPECT_LT(Vec3::Distance(hand->LocalToWorld().ApplyToVector(Vec3::Forward()), want * Vec3::Forward()),
                  1e-4f);
        // Asked twice, the same answer: nothing is worked out differently the second time.
        EXPECT_EQ(hand->Rotation(), hand->Rotation());
    }
}

TEST_F(Placement, WorldKeptThroughAReparentUnderATurnedParent) {
    const Quat before = hand->Rotation();
    const Vec3 at = hand->Position();
    hand->SetParent(other, true);
    EXPECT_LT(Quat::Angle(hand->Rotation(), before), 0.01f);
    EXPECT_LT(Vec3::Distance(hand->Position(), at), 1e-4f);
    other->SetLocalRotation(Quat::Identity());
    EXPECT_LT(Quat::Angle(hand->Rotation(), hand->LocalRotation()), 0.01f);
}

}  // namespace
