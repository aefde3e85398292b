// Renderers whose own material copy differs from the shared one only in colours carried per instance
// still share the shared material's instanced draw, and neighbouring world-space triangles of one look
// become one draw; in both the picture stays what it was.
#include <gtest/gtest.h>

#include <functional>

#include "platform/render/mesh_renderer.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "tests/platform/render/render_fixture.hpp"

using namespace engine;

namespace {

class InstanceBatching : public test::RenderFixture {
protected:
    MeshRenderer* AddCube(Vec3 at, const std::shared_ptr<Material>& material) {
        auto* o = SceneObject::Create("Cube");
        o->SetPosition(at);
        auto* r = o->AddBehaviour<MeshRenderer>();
        r->Shape = MeshShape::Cube;
        if (material) r->SetSharedMaterial(material);
        return r;
    }

    // The values carried by the instance drawn at `at`, and how many instances stood there.
    static int InstancesAt(const DrawList& list, Vec3 at, InstanceValues& values) {
        int found = 0;
        for (size_t i = 0; i < list.InstanceCount(); ++i)
            if (Vec3::Distance(list.Instances()[i].GetPosition(), at) < 1e-4f) {
                values = list.InstanceValuesOf()[i];
                ++found;
            }
        return found;
    }
};

TEST_F(InstanceBatching, AnOwnCopyJoinsTheSharedDrawWhenOnlyItsPerInstanceColoursDiffer) {
    struct Case {
        const char* change;
        std::function<void(Material&)> apply;
        bool joins;
    };
    const Case cases[] = {
        {"nothing written yet", [](Material&) {}, true},
        {"the main colour faded",
         [](Material& m) {
             m.SetMainColor({1, 0, 0, 0.25f});
         },
         true},
        {"a hit flash overlay",
         [](Material& m) {
             m.SetColor("_Color2", {1, 1, 1, 0.6f});
         },
         true},
        {"the rim switched off", [](Material& m) { m.SetFloat("_OutlinePower", 0.0f); }, true},
        {"the rim's colour", [](Material& m) { m.SetColor("_OutlineColor", Color::Blue()); }, true},
        {"another shader", [](Material& m) { m.shader = "Unlit"; }, false},
        {"a property of its own", [](Material& m) { m.SetFloat("_Radius", 2.0f); }, false},
        {"a texture", [](Material& m) { m.mainTexture = std::make_shared<Texture>(); }, false},
    };
    Camera* camera = AddCamera({0, 0, -20});
    auto shared = std::make_shared<Material>("Standard", Color::Red());
    shared->SetFloat("_OutlinePower", 0.5f);
    for (int i = 0; i < 3; ++i) AddCube({float(i) * 2 - 2, 2, 0}, shared);
    for (const Case& c : cases) {
        const Vec3 at{0, -2, 0};
        MeshRenderer* odd = AddCube(at, shared);
        Material& own = odd->GetMaterial();
        c.apply(own);
        const DrawList& list = module.BuildDrawList(*camera);
        EXPECT_EQ(list.DrawCount(), c.joins ? 1u : 2u) << c.change;
        InstanceValues carried;
        ASSERT_EQ(InstancesAt(list, at, carried), 1) << c.change;
        EXPECT_EQ(carried, ResolveInstanceValues(own)) << c.change;
        // Its neighbours in the batch keep the shared material's values.
        InstanceValues neighbour;
        ASSERT_EQ(InstancesAt(list, {0, 2, 0}, neighbour), 1);
        EXPECT_EQ(neighbour, ResolveInstanceValues(*shared)) << c.change;
        Destroy(&odd->Obj());
        engine.Tick();
    }
}

TEST_F(InstanceBatching, AnOwnCopyMadeWithoutASharedMaterialJoinsTheDefaultDraw) {
    // A spent bullet: no material of its own in content, then its rim switched off.
    Camera* camera = AddCamera({0, 0, -20});
    AddCube({2, 0, 0}, nullptr);
    MeshRenderer* spent = AddCube({-2, 0, 0}, nullptr);
    spent->GetMaterial().SetFloat("_OutlinePower", 0.0f);
    const DrawList& list = module.BuildDrawList(*camera);
    EXPECT_EQ(list.DrawCount(), 1u);
    EXPECT_EQ(list.InstanceCount(), 2u);
}

TEST_F(InstanceBatching, EachInstanceOfOneDrawShowsItsOwnColours) {
    AddCamera();
    auto shared = std::make_shared<Material>("Standard", Color::Black());
    AddCube({0, 0, 0}, shared);                                                          // black
    AddCube({2.5f, 0, 0}, shared)->GetMaterial().SetColor("_Color2", {1, 1, 1, 0.75f});  // flashed
    AddCube({-2.5f, 0, 0}, shared)->GetMaterial().SetMainColor({0, 0, 0, 1});            // written, unchanged
    gpu_->ResetStats();
    test::Picture pic = Render();
    EXPECT_EQ(gpu_->Stats().drawCalls, 1u);
    auto at = [&](Vec3 p) {
        Vec3 s = Camera::Main()->WorldToScreen(p);
        return pic.At(int(s.x), int(s.y));
    };
    EXPECT_TRUE(test::Near(at({0, 0, 0}), {0, 0, 0}));
    EXPECT_TRUE(test::Near(at({2.5f, 0, 0}), {191, 191, 191}, 3));
    EXPECT_TRUE(test::Near(at({-2.5f, 0, 0}), {0, 0, 0}));
}

TEST_F(InstanceBatching, NeighbouringSpritesOfOneLookDrawAsOneInDepthOrder) {
    Camera* camera = AddCamera();
    // Made near first, so the order they were made in is not the order they must draw in.
    auto sprite = [](Vec3 at, Color tint) {
        auto* o = SceneObject::Create("Sprite");
        o->SetPosition(at);
        auto* s = o->AddBehaviour<SpriteRenderer>();
        s->Tint = tint;
        s->Size = {2, 2};
        return s;
    };
    sprite({0, 0, -2}, Color::Green());
    sprite({0, 0, 4}, Color::Red());
    EXPECT_EQ(module.BuildDrawList(*camera).DrawCount(), 1u);
    EXPECT_TRUE(test::Near(Render().At(48, 48), {0, 255, 0}));

    // A sprite of another material between the two splits the run in three.
    auto other = std::make_shared<Material>("Sprite");
    sprite({0, 0, 1}, Color::Blue())->SetSharedMaterial(other);
    EXPECT_EQ(module.BuildDrawList(*camera).DrawCount(), 3u);
    EXPECT_TRUE(test::Near(Render().At(48, 48), {0, 255, 0}));
}

// A draw's program leaves out the rim light when none of its instances has one and the texture when its
// material has none; one instance with a rim among many still shows it, and a texture still reads.
TEST_F(InstanceBatching, ARimOrATextureShowsWhereverADrawHasOne) {
    AddCamera({0, 0, -6});
    auto shared = std::make_shared<Material>("Standard", Color::Black());
    MeshRenderer* middle = nullptr;
    for (float x : {-2.0f, 0.0f, 2.0f}) {
        MeshRenderer* r = AddCube({x, 0, 0}, shared);
        r->Shape = MeshShape::Sphere;
        if (x == 0.0f) middle = r;
    }
    auto edgeOf = [&](float x) {
        const test::Picture pic = Render();
        // Just inside the middle sphere's outline, where the surface turns away from the eye.
        const Vec3 s = Camera::Main()->WorldToScreen({x + 0.47f, 0, 0});
        return pic.At(int(s.x), int(s.y));
    };
    EXPECT_TRUE(test::Near(edgeOf(0), {0, 0, 0}));
    middle->GetMaterial().SetFloat("_OutlinePower", 1.0f);
    gpu_->ResetStats();
    const test::Rgba lit = edgeOf(0);
    EXPECT_EQ(gpu_->Stats().drawCalls, 1u);
    EXPECT_GT(lit.r, 60) << "the rim light of the one instance that has it";
    EXPECT_TRUE(test::Near(edgeOf(2), {0, 0, 0})) << "its neighbours have none";

    shared->SetMainColor(Color::White());
    shared->shader = "Unlit";
    EXPECT_TRUE(test::Near(edgeOf(2), {255, 255, 255}));
    shared->mainTexture = std::make_shared<Texture>(1, 1, Color::Green());
    EXPECT_TRUE(test::Near(edgeOf(2), {0, 255, 0}));
}

}  // namespace
