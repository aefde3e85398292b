// World placement read back through a hierarchy: every kind of change above an object reaches its world
// rotation and matrix, however often they were asked for before.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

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

// The world matrix and rotation worked out the plain way: the parent's (recursively) times the own TRS, by
// the general 4 x 4 product.
Mat4 RecursiveWorld(const SceneObject& o) {
    const Mat4 local = Mat4::TRS(o.LocalPosition(), o.LocalRotation(), o.LocalScale());
    return o.Parent() ? RecursiveWorld(*o.Parent()) * local : local;
}
Quat RecursiveRotation(const SceneObject& o) {
    return o.Parent() ? RecursiveRotation(*o.Parent()) * o.LocalRotation() : o.LocalRotation();
}
bool SameBits(const Mat4& a, const Mat4& b) {
    return std::memcmp(a.m, b.m, sizeof a.m) == 0;
}
bool SameBits(Quat a, Quat b) {
    return std::bit_cast<std::array<uint32_t, 4>>(a) == std::bit_cast<std::array<uint32_t, 4>>(b);
}

// Kept placements are brought up to date in one walk from the root down, with a product that skips the
// zeros of a TRS: the answers must be the plain recursion's to the bit (the fight depends on them), on a
// chain short enough for the walk and on one too deep for it, whichever link moved and in whatever order
// the chain is asked.
TEST_F(Placement, KeptWorldPlacementsAreThePlainProductToTheBit) {
    for (const int depth : {6, 40}) {
        SCOPED_TRACE(depth);
        std::vector<SceneObject*> chain{SceneObject::Create("Chain")};
        for (int i = 1; i < depth; ++i) chain.push_back(chain.back()->CreateChild("Link"));
        for (int i = 0; i < depth; ++i) {
            const float f = static_cast<float>(i);
            chain[static_cast<size_t>(i)]->SetLocalPositionAndRotation(
                {0.3f * f - 1.0f, -0.7f, 0.11f * f}, Quat::Euler(13.0f * f, -7.0f * f, 29.0f));
            chain[static_cast<size_t>(i)]->SetLocalScale({1.0f, 0.9f + 0.01f * f, i % 3 == 0 ? -1.0f : 1.1f});
        }
        auto expectPlain = [&](const char* what) {
            SCOPED_TRACE(what);
            // Deepest first, then from the top: the second pass finds everything fresh.
            for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
                EXPECT_TRUE(SameBits((*it)->LocalToWorld(), RecursiveWorld(**it)));
                EXPECT_TRUE(SameBits((*it)->Rotation(), RecursiveRotation(**it)));
            }
            for (SceneObject* o : chain) EXPECT_TRUE(SameBits(o->LocalToWorld(), RecursiveWorld(*o)));
        };
        expectPlain("first ask");
        chain[static_cast<size_t>(depth / 2)]->SetLocalRotation(Quat::Euler(0, 0, -33));
        (void)chain[static_cast<size_t>(depth / 2 + 1)]->LocalToWorld();  // part of the chain fresh again
        chain[1]->SetLocalPosition({2, 3, 4});
        expectPlain("two links moved");
        chain.back()->SetRotation(Quat::Euler(10, 20, 30));
        expectPlain("the end turned in world");
    }
}

}  // namespace
