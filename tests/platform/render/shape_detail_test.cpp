#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/mesh_renderer.hpp"
#include "platform/render/primitives.hpp"
#include "tests/platform/render/render_fixture.hpp"

using namespace engine;

namespace {

// A round built-in shape small on screen draws with a coarser build of itself; how coarse follows its
// girth in pixels, so the fight's camera draws limbs with a few dozen triangles and a close-up the fine
// build.
class ShapeDetail : public test::RenderFixture {
protected:
    MeshRenderer* Add(MeshShape shape, Vec3 at, Vec3 scale, Color color = Color::Red()) {
        auto* o = SceneObject::Create("Shape");
        o->SetPosition(at);
        o->SetLocalScale(scale);
        auto* r = o->AddBehaviour<MeshRenderer>();
        r->Shape = shape;
        r->SetSharedMaterial(std::make_shared<Material>("Unlit", color));
        return r;
    }
    // The mesh the one draw of the list draws.
    const Mesh* Drawn(const Camera& camera) {
        const DrawList& list = module.BuildDrawList(camera);
        if (list.Meshes().size() != 1) return nullptr;
        return list.Meshes()[0].mesh->get();
    }
    const Mesh* Build(MeshShape shape, int detail) const {
        const RenderDefaults& d = module.Defaults();
        const int type = static_cast<int>(shape);
        return detail == 0 ? d.primitives[type].get() : d.coarse[type][detail - 1].get();
    }
};

// A 540 × 960 camera with the default 60° field of view covers about 831 pixels per unit one unit away.
TEST_F(ShapeDetail, TheGirthOnScreenPicksTheBuild) {
    Camera* camera = AddCamera({0, 0, 0});
    camera->Obj().LookAt({0, 0, 1});
    camera->SetPixelSize(540, 960);
    struct Case {
        MeshShape shape;
        Vec3 scale;
        float distance;
        int detail;
        const char* what;
    };
    const Case cases[] = {
        {MeshShape::Capsule, {0.14f, 0.3f, 0.14f}, 1.5f, 0, "a forearm close up, 39 px across its radius"},
        {MeshShape::Capsule, {0.14f, 0.3f, 0.14f}, 4, 1, "the same forearm at 4 units, 15 px"},
        {MeshShape::Capsule, {0.14f, 0.3f, 0.14f}, 8, 2, "the same forearm at 8 units, 7 px"},
        {MeshShape::Capsule, {0.14f, 0.3f, 0.14f}, 20, 4, "the same forearm at the fight's distance"},
        {MeshShape::Capsule, {0.14f, 6.0f, 0.14f}, 20, 4, "a long thin pole counts as thin"},
        {MeshShape::Capsule, {2.0f, 0.3f, 2.0f}, 20, 0, "a wide flat disc counts as wide"},
        {MeshShape::Sphere, {0.4f, 0.4f, 0.4f}, 20, 2, "a head at the fight's distance, 8 px"},
        {MeshShape::Sphere, {0.12f, 0.12f, 0.12f}, 20, 4, "a hand"},
        {MeshShape::Cylinder, {0.3f, 0.12f, 0.3f}, 20, 2, "a crown, 6 px"},
        {MeshShape::SmallSphere, {0.12f, 0.12f, 0.12f}, 4, 0, "a bullet close up keeps its own build"},
        {MeshShape::SmallSphere, {0.12f, 0.12f, 0.12f}, 20, 4, "a bullet far away"},
        {MeshShape::Cube, {0.1f, 0.1f, 0.1f}, 200, 0, "a cube has one build"},
    };
    for (const Case& c : cases) {
        MeshRenderer* r = Add(c.shape, {0, 0, c.distance}, c.scale);
        EXPECT_EQ(Drawn(*camera), Build(c.shape, c.detail)) << c.what;
        Destroy(&r->Obj());
        engine.Tick();
    }
}

TEST_F(ShapeDetail, AMeshOfItsOwnIsNeverSwapped) {
    Camera* camera = AddCamera({0, 0, 0});
    camera->Obj().LookAt({0, 0, 1});
    MeshRenderer* r = Add(MeshShape::None, {0, 0, 100}, {0.1f, 0.1f, 0.1f});
    r->MeshAsset = AssetRef<Mesh>(MakeSphere());
    EXPECT_EQ(Drawn(*camera), r->MeshAsset.Shared().get());
}

TEST_F(ShapeDetail, EachBuildIsCoarserThanTheOneBefore) {
    for (MeshShape shape : {MeshShape::Sphere, MeshShape::Capsule, MeshShape::Cylinder}) {
        size_t previous = Build(shape, 0)->indices.size();
        for (int detail = 1; detail < kShapeDetails; ++detail) {
            const Mesh* m = Build(shape, detail);
            ASSERT_NE(m, nullptr);
            EXPECT_LT(m->indices.size(), previous) << static_cast<int>(shape) << " at detail " << detail;
            previous = m->indices.size();
        }
    }
}

// The coarse builds face outward and keep the shape's size: seen from where they are chosen, each covers
// the same pixels as the fine build but for a sliver along its outline.
TEST_F(ShapeDetail, ACoarseBuildCoversWhatTheFineOneDoesButForItsOutline) {
    Camera* camera = AddCamera({0, 0, -10});
    camera->SetPixelSize(192, 192);
    // 166 pixels per unit one unit away: a unit sphere 10 units away is 8 px in radius (detail 1), a
    // 0.4 one 3.3 px (detail 2).
    struct Case {
        MeshShape shape;
        Vec3 scale;
        std::shared_ptr<Mesh> fine;
        float straight;  // the length of the shape's straight sides before scaling
    };
    const Case cases[] = {
        {MeshShape::Sphere, {1, 1, 1}, MakeSphere(), 0},
        {MeshShape::Sphere, {0.4f, 0.4f, 0.4f}, MakeSphere(), 0},
        {MeshShape::Capsule, {0.6f, 1.5f, 0.6f}, MakeCapsule(), 1},
        {MeshShape::Cylinder, {0.5f, 1.0f, 0.5f}, MakeCylinder(), 2},
    };
    const float pixelsPerUnit = 192.0f / (2.0f * std::tan(30.0f * kDeg2Rad)) / 10.0f;
    for (const Case& c : cases) {
        MeshRenderer* r = Add(c.shape, {0, 0, 0}, c.scale);
        r->Obj().SetEulerAngles({30, 0, 20});
        ASSERT_NE(Drawn(*camera), Build(c.shape, 0)) << static_cast<int>(c.shape);
        const int coarse = Render(192, 192).Count(test::IsReddish);
        r->MeshAsset = AssetRef<Mesh>(c.fine);
        const int fine = Render(192, 192).Count(test::IsReddish);
        // The outline is at most 2 pi r round and twice the sides straight, and may dip 0.4 px inside
        // the true one anywhere along it.
        const float outline = pixelsPerUnit * (kPi * c.scale.x + 2.0f * c.straight * c.scale.y);
        EXPECT_GT(fine, 20) << static_cast<int>(c.shape);
        EXPECT_LE(std::abs(fine - coarse), int(std::ceil(outline * 0.4f)) + 4)
            << static_cast<int>(c.shape) << ": fine " << fine << " px, coarse " << coarse << " px";
        Destroy(&r->Obj());
        engine.Tick();
    }
}

}  // namespace
