// Walls between the camera and the user's character fade so the player never loses sight of themselves,
// and come back once the line is clear.
#include <gtest/gtest.h>

#include "../combat/combat_fixture.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "world/see_through_fade.hpp"

namespace {

class SeeThrough : public test::CombatFixture {
protected:
    SeeThrough() {
        engine::SceneObject* camera = engine::SceneObject::Create("Camera");
        camera->SetPosition({0, 18, -15});
        fade = camera->AddBehaviour<SeeThroughFade>();
        fade->ObstacleMask = engine::LayerMask::Of(10);  // Obstacles
    }
    // A wall as the levels author them: an obstacle-layer box, placed and sized before its body exists.
    engine::MeshRenderer* Wall(engine::Vec3 at, engine::Vec3 size) {
        engine::SceneObject* w = engine::SceneObject::Create("Wall");
        w->SetLayer(10);  // Obstacles
        w->SetPosition(at);
        w->SetLocalScale(size);
        w->AddBehaviour<engine::BoxCollider>();
        auto* r = w->AddBehaviour<engine::MeshRenderer>();
        r->Shape = engine::MeshShape::Cube;
        r->SetSharedMaterial(
            std::make_shared<engine::Material>("Standard", engine::Color{0.8f, 0.8f, 0.7f, 1}));
        return r;
    }
    static bool SeeThroughNow(engine::MeshRenderer* r) {
        return r->HasOwnMaterial() && r->GetMaterial().shader == "Transparent";
    }

    SeeThroughFade* fade = nullptr;
};

TEST_F(SeeThrough, OnlyWallsInTheLineFadeAndTheyComeBackWhenItClears) {
    Player* user = User({0, 0, 0});
    engine::MeshRenderer* near = Wall({0, 3, -2}, {8, 6, 1});     // between camera and user
    engine::MeshRenderer* far = Wall({0, 3, 6}, {8, 6, 1});       // behind the user
    engine::MeshRenderer* aside = Wall({12, 4, -2}, {6, 10, 1});  // off to the side
    const float solid = near->DrawMaterial(engine::Material("Standard")).color().a;

    Engine().RunFrames(20);  // longer than the fade
    EXPECT_NEAR(fade->AlphaOf(*near), fade->FadedAlpha, 1e-4f);
    EXPECT_TRUE(SeeThroughNow(near));
    EXPECT_NEAR(near->GetMaterial().color().a, solid * fade->FadedAlpha, 1e-4f);
    EXPECT_EQ(fade->AlphaOf(*far), 1.0f);
    EXPECT_FALSE(far->HasOwnMaterial()) << "untouched walls keep sharing their material";
    EXPECT_FALSE(aside->HasOwnMaterial());

    // The user steps out from behind the wall: it fades back to solid, in its own shader.
    user->Obj().SetPosition({14, 0, 4});
    Engine().Tick();
    EXPECT_GT(fade->AlphaOf(*near), fade->FadedAlpha);
    EXPECT_LT(fade->AlphaOf(*near), 1.0f) << "not at once";
    Engine().RunFrames(20);
    EXPECT_EQ(fade->AlphaOf(*near), 1.0f);
    EXPECT_EQ(near->GetMaterial().shader, "Standard");
    EXPECT_NEAR(near->GetMaterial().color().a, solid, 1e-4f);
    EXPECT_TRUE(SeeThroughNow(aside)) << "now this one stands in the line";
}

TEST_F(SeeThrough, TwoWallsInOneLineBothFade) {
    User({0, 0, 0});
    engine::MeshRenderer* first = Wall({0, 3, -2}, {8, 6, 0.5f});
    engine::MeshRenderer* second = Wall({0, 4, -5}, {8, 8, 0.5f});
    Engine().RunFrames(20);
    EXPECT_TRUE(SeeThroughNow(first));
    EXPECT_TRUE(SeeThroughNow(second));
}

}  // namespace
