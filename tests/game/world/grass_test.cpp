// Grass patches: a layout fixed by the seed alone (drawing nothing from the shared stream), one
// instanced draw per patch, and the bend centre that follows the user's character.
#include <gtest/gtest.h>

#include "../combat/combat_fixture.hpp"
#include "platform/core/random.hpp"
#include "platform/render/instanced_mesh_renderer.hpp"
#include "platform/render/render_module.hpp"
#include "world/grass/grass_controller.hpp"
#include "world/grass/grass_renderer.hpp"

using engine::Vec3;

namespace {

using GrassTest = test::CombatFixture;

// Builds a patch while its object is inactive, so the seed, count and ranges are all set before
// the component first becomes active. Size {4, 2} is the full extent, centred on the object:
// blades may lie up to 2 away in x and 1 in z, which the layout test relies on.
GrassRenderer* Patch(Vec3 at, int seed, int number) {
    engine::SceneObject* o = engine::SceneObject::Create("Grass");
    o->SetActive(false);
    o->SetPosition(at);
    auto* g = o->AddBehaviour<GrassRenderer>();
    g->Seed = seed;
    g->Number = number;
    g->Size = {4, 2};
    g->RotationMax = {0, 360, 0};
    g->ScaleMin = {1, 0.5f, 1};
    g->ScaleMax = {1, 1.5f, 1};
    o->SetActive(true);
    return g;
}

// Works on a copy of the world-space matrices and takes the patch's own position off each, so
// patches standing in different places can be compared. A blade at x = 11 in a patch at x = 10
// comes out at x = 1.
std::vector<engine::Mat4> Relative(const GrassRenderer* g) {
    std::vector<engine::Mat4> out = g->Matrices();
    const Vec3 centre = g->Obj().Position();
    for (engine::Mat4& m : out) m = engine::Mat4::Translate(centre * -1.0f) * m;
    return out;
}

TEST_F(GrassTest, TheSameSeedGivesTheSameLayoutWhereverThePatchIsAndLeavesTheSharedStreamAlone) {
    engine::Random::Seed(7);
    // The first value the shared stream yields after seed 7, kept as the reference for the last
    // check.
    const uint32_t untouched = [] {
        engine::Random::Seed(7);
        return engine::Random::NextUInt();
    }();
    // Rewinds the stream that the reference draw advanced. Without this the final comparison would
    // fail even if the patches drew nothing.
    engine::Random::Seed(7);
    GrassRenderer* a = Patch({0, 0, 0}, 3, 200);
    GrassRenderer* b = Patch({10, 0, -4}, 3, 200);
    GrassRenderer* c = Patch({0, 0, 10}, 4, 200);
    Engine().Tick();
    ASSERT_EQ(a->Matrices().size(), 200u);
    const auto ra = Relative(a), rb = Relative(b), rc = Relative(c);
    for (size_t i = 0; i < ra.size(); ++i) {
        for (int r = 0; r < 4; ++r) {
            // A tolerance is needed because adding a patch's position and subtracting it again can
            // round differently at each place.
            for (int k = 0; k < 4; ++k) ASSERT_NEAR(ra[i].m[r][k], rb[i].m[r][k], 1e-4f) << "blade " << i;
        }
    }
    EXPECT_NE(ra[0].GetPosition(), rc[0].GetPosition());  // another seed, another layout
    for (const engine::Mat4& m : ra) {
        const Vec3 p = m.GetPosition();
        EXPECT_LE(std::abs(p.x), 2.0f);
        EXPECT_LE(std::abs(p.z), 1.0f);
        EXPECT_EQ(p.y, 0.0f);
    }
    // Scattering drew nothing from the stream the match's seed fixes.
    EXPECT_EQ(engine::Random::NextUInt(), untouched);
}

TEST_F(GrassTest, APatchIsOneInstancedDrawAndAnEmptyPatchDrawsNothing) {
    GrassRenderer* full = Patch({0, 0, 0}, 1, 500);
    GrassRenderer* empty = Patch({5, 0, 0}, 1, 0);
    Engine().Tick();
    auto* drawer = full->GetBehaviour<engine::InstancedMeshRenderer>();
    ASSERT_NE(drawer, nullptr);
    EXPECT_EQ(drawer->Matrices().size(), 500u);
    // Patch never adds a drawer itself, so one exists only where the grass component made it; with
    // zero blades it makes none.
    EXPECT_EQ(empty->GetBehaviour<engine::InstancedMeshRenderer>(), nullptr);

    // A patch over what one draw takes is cut to it, and says so.
    GrassRenderer* huge = Patch({0, 0, 20}, 1, GrassRenderer::kMaxBlades + 10);
    Engine().Tick();
    EXPECT_EQ(huge->Matrices().size(), size_t(GrassRenderer::kMaxBlades));
    EXPECT_TRUE(log.Contains("more than one draw takes"));
}

TEST_F(GrassTest, TheBendCentreFollowsTheUsersCharacterIntoTheShaderGlobals) {
    engine::SceneObject* o = engine::SceneObject::Create("Grass Control");
    o->AddBehaviour<GrassBendFollower>();
    auto* controller = o->AddBehaviour<GrassController>();
    controller->Radius = 1.5f;
    Player* user = User({3, 0, -2});
    Engine().Tick();
    engine::ShaderGlobals& g = engine::RenderModule::Current()->Globals();
    EXPECT_EQ(g.GetVector("_Position0"), user->Obj().Position());
    EXPECT_FLOAT_EQ(g.GetFloat("_Radius"), 1.5f);
    // The test sets only Radius, so this offset is the controller's default.
    EXPECT_FLOAT_EQ(g.GetFloat("_YOffset"), -0.1f);
    user->Obj().SetPosition({-4, 0, 1});
    // The globals are refreshed during a frame, so the moved character shows up only after another
    // tick.
    Engine().Tick();
    EXPECT_EQ(g.GetVector("_Position0"), (Vec3{-4, 0, 1}));
}

}  // namespace
