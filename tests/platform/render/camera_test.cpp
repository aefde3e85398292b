#include <gtest/gtest.h>

#include <cmath>

#include "platform/reflect/type_info.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/render_types.hpp"
#include "platform/scene/scene_object.hpp"
#include "support/engine_fixture.hpp"

using namespace engine;

namespace {

class CameraProjection : public test::EngineFixture {
protected:
    Camera* Make(const char* name, Vec3 at, Vec3 euler = {}) {
        auto* o = SceneObject::Create(name);
        o->SetPosition(at);
        o->SetEulerAngles(euler);
        return o->AddBehaviour<Camera>();
    }
};

void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(CameraProjection, KnownPointsLandOnKnownPixels) {
    Camera* cam = Make("cam", {0, 0, 0});  // 540 × 960, 60° vertical
    const float t = std::tan(30.0f * kDeg2Rad);
    struct Case {
        Vec3 world, screen;
    } cases[] = {
        {{0, 0, 10}, {270, 480, 10}},                         // straight ahead: the centre
        {{0, 10 * t, 10}, {270, 960, 10}},                    // top edge
        {{0, -10 * t, 10}, {270, 0, 10}},                     // bottom edge
        {{10 * t * 540.0f / 960.0f, 0, 10}, {540, 480, 10}},  // right edge (+x is right)
        {{0, 0, -5}, {270, 480, -5}},                         // behind: negative depth
    };
    for (const Case& c : cases) ExpectNear(cam->WorldToScreen(c.world), c.screen);
}

TEST_F(CameraProjection, ScreenToWorldUndoesWorldToScreenForAMovedAndTurnedCamera) {
    Camera* cam = Make("cam", {3, 12, -7}, {50, 20, 0});
    cam->SetPixelSize(1080, 1920);
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{4, 1, 2}, Vec3{-6, 0.5f, 9}}) {
        Vec3 s = cam->WorldToScreen(p);
        EXPECT_GT(s.z, 0.0f);
        ExpectNear(cam->ScreenToWorld(s), p, 2e-3f);
    }
    // A ray through a point's pixel passes through the point.
    Vec3 p{4, 1, 2};
    Vec3 s = cam->WorldToScreen(p);
    ScreenRay ray = cam->RayThroughScreenPoint({s.x, s.y});
    float along = Vec3::Dot(p - ray.origin, ray.direction);
    ExpectNear(ray.GetPoint(along), p, 2e-3f);
}

TEST_F(CameraProjection, MainCameraIsTheTaggedOneElseTheFlaggedOne) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* flagged = Make("flagged", {});
    flagged->IsMain = true;
    Camera* plain = Make("plain", {});
    (void)plain;
    EXPECT_EQ(Camera::Main(), flagged);
    Camera* tagged = Make("tagged", {});
    tagged->Obj().SetTag("MainView");
    EXPECT_EQ(Camera::Main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), flagged);
    flagged->Obj().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

// The main camera is kept between asks; every change that could move it must be seen at the next ask.
TEST_F(CameraProjection, MainCameraFollowsEveryChangeOfTheScene) {
    Camera* first = Make("first", {});
    first->IsMain = true;
    Camera* second = Make("second", {});
    second->IsMain = true;
    EXPECT_EQ(Camera::Main(), first);
    EXPECT_EQ(Camera::Main(), first);  // asked again with nothing changed

    // Moved under an object that comes after the second camera in the find order.
    SceneObject* late = SceneObject::Create("late");
    first->Obj().SetParent(late);
    EXPECT_EQ(Camera::Main(), second);
    DestroyNow(&second->Obj());
    EXPECT_EQ(Camera::Main(), first);

    Camera* plain = Make("plain", {});
    EXPECT_EQ(Camera::Main(), first);
    plain->Obj().SetTag("MainView");
    EXPECT_EQ(Camera::Main(), plain);
    plain->Obj().SetTag("NoTag");
    EXPECT_EQ(Camera::Main(), first);

    // No camera at all is kept too, and a new one is found at once.
    first->IsMain = false;
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_EQ(Camera::Main(), nullptr);
    SceneObject* eye = SceneObject::Create("eye");
    eye->SetTag("MainView");
    Camera* added = eye->AddBehaviour<Camera>();
    EXPECT_EQ(Camera::Main(), added);
}

// Content names these behaviours; their fields must read back under the names content uses.
TEST(RenderTypes, AreRegisteredWithTheirFields) {
    RegisterRenderTypes();
    for (auto [type, field] : {std::pair{"Camera", "FieldOfView"},
                               {"MeshRenderer", "Material"},
                               {"MeshRenderer", "Shape"},
                               {"TextMesh", "Text"},
                               {"ParticleSystem", "Bursts"},
                               {"AudioSource", "Clip"}}) {
        const TypeInfo* t = TypeRegistry::Find(type);
        ASSERT_NE(t, nullptr) << type;
        EXPECT_NE(t->FindField(field), nullptr) << type << "." << field;
    }
}

}  // namespace
