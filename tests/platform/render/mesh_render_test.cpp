/*
 * Draws small scenes offscreen and checks the pixels, the draw list, the sight record or the log.
 * Most tests place a camera and renderers, call Render(), which draws the module's frame through
 * the fixture's GPU renderer, and probe the returned picture, often at a point found with
 * WorldToScreen. Tests about batching and culling read BuildDrawList instead, which shows
 * instances and draws before pixels are involved. Renderers hold materials by shared pointer, so
 * tests about sharing or own copies depend on which renderers point to the same Material object.
 */
#include <gtest/gtest.h>

#include "platform/render/bone_palette_renderer.hpp"
#include "platform/render/instanced_mesh_renderer.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/primitives.hpp"
#include "platform/scene/engine.hpp"
#include "tests/platform/render/render_fixture.hpp"

using namespace engine;

namespace {

class MeshRendering : public test::RenderFixture {
protected:
    // Each call makes a new Material, so two cubes of equal shader and colour still don't share
    // one; tests that need sharing call SetSharedMaterial again afterwards.
    MeshRenderer* AddCube(Vec3 at, Color color, std::string shader = "Unlit") {
        auto* o = SceneObject::Create("Cube");
        o->SetPosition(at);
        auto* r = o->AddBehaviour<MeshRenderer>();
        r->Shape = MeshShape::Cube;
        r->SetSharedMaterial(std::make_shared<Material>(std::move(shader), color));
        return r;
    }
};

TEST_F(MeshRendering, RedCubeAtTheCentreOnBlack) {
    AddCamera();
    AddCube({0, 0, 0}, Color::Red(), "Standard");
    test::Picture pic = Render();
    EXPECT_TRUE(test::IsReddish(pic.At(48, 48)));
    EXPECT_TRUE(test::Near(pic.At(2, 2), {0, 0, 0}));
    EXPECT_TRUE(test::Near(pic.At(93, 93), {0, 0, 0}));
    // A unit cube 10 units away under a 60° field of view spans about a tenth of the height.
    int red = pic.Count(test::IsReddish);
    // At 10 units the view is 2 * 10 * tan(30°) = 11.5 units high, so 96 pixels give 8.3 per unit
    // and a face of roughly 70 to 77 pixels. The upper bound leaves room for visible sides but
    // fails if the cube fills the picture.
    EXPECT_GT(red, 60);
    EXPECT_LT(red, 300);
}

TEST_F(MeshRendering, WhatTheCamerasSawIsKeptUntilTheNextFrameIsDrawn) {
    AddCamera({0, 0, -10});
    // Held by reference through the whole test, so the same record must answer differently after
    // each render rather than being replaced by a new object.
    const SightRecord& sight = engine.Sight();
    EXPECT_FALSE(sight.SeesSphere({0, 0, 0}, 1));  // nothing drawn yet: nothing seen
    Render();
    EXPECT_TRUE(sight.SeesSphere({0, 0, 0}, 1));
    EXPECT_FALSE(sight.SeesSphere({0, 0, -20}, 1));  // behind the camera
    EXPECT_FALSE(sight.SeesSphere({60, 0, 0}, 1));
    EXPECT_TRUE(sight.SeesSphere({60, 0, 0}, 60));  // a sphere that reaches into the view
    // A frame's rendering with no GPU attached to the module (headless) draws nothing and sees nothing.
    module.OnRender();
    EXPECT_FALSE(sight.SeesSphere({0, 0, 0}, 1));
}

TEST_F(MeshRendering, UnknownShaderDrawsMagentaAndIsReportedOnce) {
    AddCamera();
    AddCube({0, 0, 0}, Color::Red(), "NoSuchShader");
    Render();
    // The second frame meets the same unknown shader again, so the count below would be 2 if
    // reporting happened per frame.
    test::Picture pic = Render();
    EXPECT_TRUE(test::Near(pic.At(48, 48), {255, 0, 255}));
    int reports = 0;
    for (const auto& line : log.Lines()) reports += line.text.find("NoSuchShader") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

TEST_F(MeshRendering, OwnMaterialOnFirstWriteLeavesTheSharedOneAlone) {
    AddCamera();
    MeshRenderer* left = AddCube({2, 0, 0}, Color::Red());
    MeshRenderer* right = AddCube({-2, 0, 0}, Color::Red());
    // Both cubes now point to the material left was made with; without this the check on right's
    // colour would pass trivially, since each cube started with its own.
    right->SetSharedMaterial(left->SharedMaterial.Shared());
    EXPECT_FALSE(left->HasOwnMaterial());
    left->GetMaterial().SetMainColor(Color::Green());
    EXPECT_EQ(right->SharedMaterial->color(), Color::Red());
    test::Picture pic = Render();
    // x = +2 is on the right of a camera looking down +z.
    Vec3 l = Camera::Main()->WorldToScreen({2, 0, 0}), r = Camera::Main()->WorldToScreen({-2, 0, 0});
    EXPECT_TRUE(test::Near(pic.At(int(l.x), int(l.y)), {0, 255, 0}));
    EXPECT_TRUE(test::Near(pic.At(int(r.x), int(r.y)), {255, 0, 0}));
    EXPECT_GT(l.x, r.x);
}

TEST_F(MeshRendering, HitFlashOverlayCoversTheSurfaceByItsAlpha) {
    AddCamera();
    MeshRenderer* cube = AddCube({0, 0, 0}, Color::Black(), "Standard");
    cube->GetMaterial().SetColor("_Color2", {1, 1, 1, 0.0f});
    EXPECT_TRUE(test::Near(Render().At(48, 48), {0, 0, 0}));
    // White at alpha 0.75 over black gives 0.75 * 255 = 191. The black base makes the overlay the
    // only source of brightness, so the value can be checked closely.
    cube->GetMaterial().SetColor("_Color2", {1, 1, 1, 0.75f});
    EXPECT_TRUE(test::Near(Render().At(48, 48), {191, 191, 191}, 3));
}

TEST_F(MeshRendering, ManyRenderersOfOneMeshAndMaterialShareOneInstancedDraw) {
    Camera* cam = AddCamera({0, 0, -30});
    auto material = std::make_shared<Material>("Unlit", Color::Blue());
    for (int i = 0; i < 20; ++i) {
        // The material AddCube makes is replaced on the next line; left in place, the 20 cubes
        // would carry 20 materials and could not share a draw. The division is integral, giving a
        // grid of 5 columns and 4 rows.
        MeshRenderer* r = AddCube({float(i % 5) * 2 - 4, float(i / 5) * 2 - 3, 0}, Color::Blue());
        r->SetSharedMaterial(material);
    }
    auto* grass = SceneObject::Create("Grass")->AddBehaviour<InstancedMeshRenderer>();
    grass->MeshAsset = AssetRef<Mesh>(MakeCube());
    grass->SetSharedMaterial(material);
    std::vector<Mat4> blades;
    // 25 columns by 20 rows, x from -12 to 12 and z from 0 to 19, which the camera 30 units back
    // has wholly in view, so the count is 20 + 500 = 520.
    for (int i = 0; i < 500; ++i)
        blades.push_back(Mat4::TRS({float(i % 25) - 12, -8, float(i / 25)}, {}, {0.2f, 0.2f, 0.2f}));
    grass->SetMatrices(blades);

    const DrawList& list = module.BuildDrawList(*cam);
    ASSERT_EQ(list.DrawCount(), 2u);  // the primitive cube batch and the grass mesh
    EXPECT_EQ(list.InstanceCount(), 520u);
    test::Picture pic = Render();
    // The cube with i = 12 stands here: 12 % 5 * 2 - 4 = 0 and 12 / 5 * 2 - 3 = 1. It is under 3
    // pixels wide at this distance, so the probe has to be projected.
    Vec3 p = cam->WorldToScreen({0, 1, 0});
    EXPECT_TRUE(test::Near(pic.At(int(p.x), int(p.y)), {0, 0, 255}));
}

TEST_F(MeshRendering, SkinnedMeshFollowsItsBonePalette) {
    Camera* cam = AddCamera();
    auto mesh = MakeCube();
    // Binds each vertex fully to bone 0, so the single matrix in the palette moves the whole cube
    // rigidly. The object itself stays at the origin, and a black centre pixel proves the palette
    // was applied.
    mesh->skin.assign(mesh->vertices.size(), BoneWeights{{0, 0, 0, 0}, {1, 0, 0, 0}});
    mesh->MarkChanged();
    auto* r = SceneObject::Create("Body")->AddBehaviour<BonePaletteRenderer>();
    r->MeshAsset = AssetRef<Mesh>(mesh);
    r->SetSharedMaterial(std::make_shared<Material>("Unlit", Color::Green()));
    Mat4 moved = Mat4::Translate({3, 0, 0});
    r->SetBonePalette(std::span<const Mat4>(&moved, 1));
    test::Picture pic = Render();
    Vec3 at = cam->WorldToScreen({3, 0, 0});
    EXPECT_TRUE(test::Near(pic.At(int(at.x), int(at.y)), {0, 255, 0}));
    EXPECT_TRUE(test::Near(pic.At(48, 48), {0, 0, 0}));
}

TEST_F(MeshRendering, BrokenMeshIsReportedAndSkipped) {
    AddCamera();
    auto mesh = MakeCube();
    mesh->name = "Broken";
    // The cube's own 36 indices fill places 0 to 35, so the bad one is at 36, as the log line
    // says. The two after it complete the triangle, leaving the range of the index as the only
    // thing wrong.
    mesh->indices.push_back(9999);
    mesh->indices.push_back(0);
    mesh->indices.push_back(1);
    mesh->MarkChanged();
    auto* r = SceneObject::Create("Bad")->AddBehaviour<MeshRenderer>();
    r->MeshAsset = AssetRef<Mesh>(mesh);
    test::Picture pic = Render();
    EXPECT_TRUE(test::Near(pic.At(48, 48), {0, 0, 0}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "mesh 'Broken': index 36 is 9999"));
}

}  // namespace

// The camera at (0, 0, -10) looks down +z with a 60° vertical field of view on a square picture.
TEST_F(MeshRendering, TheDrawListLeavesOutWhatTheCameraCannotSee) {
    Camera* camera = AddCamera();
    camera->SetPixelSize(96, 96);
    struct Case {
        Vec3 at;
        bool seen;
        const char* where;
    };
    // At depth 10 the view reaches 5.77 units from its axis on each side. A unit cube at y = 7
    // starts at 6.5 and is out, while one at x = 5.9 spans 5.4 to 6.4 and crosses the edge, so it
    // must be kept.
    const Case cases[] = {
        {{0, 0, 0}, true, "straight ahead"},
        {{0, 0, -12}, false, "behind the camera"},
        {{12, 0, 0}, false, "far off to the side"},
        {{0, 7, 0}, false, "above the top edge"},
        {{5.9f, 0, 0}, true, "straddling the right edge"},
        {{0, 0, 2000}, false, "beyond the far plane"},
    };
    for (const Case& c : cases) {
        SceneObject* o = &AddCube(c.at, Color::Red())->Obj();
        EXPECT_EQ(module.BuildDrawList(*camera).InstanceCount(), c.seen ? 1u : 0u) << c.where;
        // The cube is removed before the next case, because the expected count of 1 or 0 covers a
        // single cube.
        Destroy(o);
        engine.Tick();
    }
}

TEST_F(MeshRendering, ARefilledOwnMaterialReadsAsAFreshCopy) {
    auto shared = std::make_shared<Material>("Unlit", Color::Red());
    shared->SetFloat("_Radius", 2);
    Material own = *shared;
    own.SetFloat("_OutlinePower", 1);  // not on the shared material: must be gone after the refill
    own.SetFloat("_Radius", 5);
    own.SetMainColor(Color::Green());
    own.RefillFrom(*shared);
    EXPECT_FALSE(own.HasFloat("_OutlinePower"));
    EXPECT_EQ(own.GetFloat("_Radius"), 2.0f);
    EXPECT_EQ(own.color(), Color::Red());
    // Equal sizes show that no emptied entry for the dropped property stays behind in the map
    // itself, which a lookup by name alone might hide.
    EXPECT_EQ(own.floats.size(), shared->floats.size());
    own.SetFloat("_OutlinePower", 0.5f);  // written again from the kept node
    EXPECT_EQ(own.GetFloat("_OutlinePower"), 0.5f);
}
