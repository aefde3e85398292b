#include <gtest/gtest.h>

#include "platform/input/input_module.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/runtime/ui_render_bridge.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/model_preview.hpp"
#include "platform/ui/pointer_router.hpp"
#include "platform/ui/rect_transform.hpp"
#include "tests/platform/render/render_fixture.hpp"

using namespace engine;

namespace {

// A shop card's gun preview: the preview's children are drawn by its own camera inside its rectangle,
// and by no other camera.
class Preview : public test::RenderFixture {
protected:
    Preview() {
        engine.AddModule(&input);
        engine.AddModule(&events);
        input.GetScreen().SetSize(kSize, kSize);
        module.SetScreenSize(kSize, kSize);
    }
    ~Preview() override {
        engine.RemoveModule(&events);
        engine.RemoveModule(&input);
    }

    static constexpr int kSize = 96;
    InputModule input;
    PointerRouter events{input};
};

TEST_F(Preview, ItsModelAppearsInsideItsRectangleOnly) {
    // The main camera looks straight at where the preview's model stands in the world (a screen canvas
    // puts its elements at their pixel places): only the preview may draw it.
    AddCamera({72, 48, -10})->Obj().SetRotation(Quat::Identity());
    auto* canvas = SceneObject::Create("Canvas")->AddBehaviour<Canvas>();
    canvas->referenceResolution = {kSize, kSize};
    // The right half of the screen, 48 x 96 px from x = 48.
    auto* rect = canvas->Obj().CreateChild("Preview")->AddBehaviour<RectTransform>();
    rect->anchorMin = {0.5f, 0};
    rect->anchorMax = {1, 1};
    rect->sizeBeyondAnchors = {0, 0};
    auto* preview = rect->Obj().AddBehaviour<ModelPreview>();
    preview->cameraOffset = {0, 0, -3};
    SceneObject* model = rect->Obj().CreateChild("Model");
    auto* cube = model->AddBehaviour<MeshRenderer>();
    cube->Shape = MeshShape::Cube;
    cube->SetSharedMaterial(std::make_shared<Material>("Unlit", Color::Red()));
    UiRenderBridge bridge(events, module);
    engine.Tick();

    module.Ui().Clear();
    bridge.Produce(module.Ui());
    test::Picture pic = Render(kSize, kSize);
    int inside = 0, outside = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) (x >= 48 ? inside : outside) += test::IsReddish(pic.At(x, y)) ? 1 : 0;
    EXPECT_GT(inside, 100) << "the cube, through the preview's camera";
    EXPECT_EQ(outside, 0) << "the main camera leaves the preview's model alone";
    // Centred in the rectangle, where the preview camera looks.
    EXPECT_TRUE(test::IsReddish(pic.At(72, 48)));
}

// The confetti's way over the interface: a full-screen preview whose subject is an object of the 3D
// picture, seen through the main camera, draws it where the main camera would, but in front of the
// interface drawn before the preview (here an opaque backdrop), and the main camera no longer draws it.
TEST_F(Preview, ASubjectSeenThroughTheMainViewShowsInFrontOfTheInterfaceBelowIt) {
    Camera* main = AddCamera({0, 0, -10});
    auto red = std::make_shared<Material>("Unlit", Color::Red());
    // A bystander of the 3D picture: the backdrop hides it whatever the preview does.
    SceneObject* bystander = SceneObject::Create("Bystander");
    bystander->SetPosition({3, 0, 0});
    bystander->AddBehaviour<MeshRenderer>()->SetSharedMaterial(red);
    bystander->GetBehaviour<MeshRenderer>()->Shape = MeshShape::Cube;
    const Vec3 aside = main->WorldToScreen({3, 0, 0});
    SceneObject* subject = SceneObject::Create("Burst");
    auto* cube = subject->CreateChild("Piece")->AddBehaviour<MeshRenderer>();
    cube->Shape = MeshShape::Cube;
    cube->SetSharedMaterial(red);

    auto* canvas = SceneObject::Create("Canvas")->AddBehaviour<Canvas>();
    canvas->referenceResolution = {kSize, kSize};
    auto fullScreen = [&](const char* name) {
        auto* r = canvas->Obj().CreateChild(name)->AddBehaviour<RectTransform>();
        r->anchorMin = {0, 0};
        r->anchorMax = {1, 1};
        r->sizeBeyondAnchors = {0, 0};
        return r;
    };
    fullScreen("Backdrop")->Obj().AddBehaviour<Image>()->color = Color(0.0f, 0.0f, 1.0f, 1.0f);
    UiRenderBridge bridge(events, module);
    engine.Tick();
    module.Ui().Clear();
    bridge.Produce(module.Ui());
    EXPECT_FALSE(test::IsReddish(Render(kSize, kSize).At(48, 48))) << "behind the backdrop without the lift";

    auto* lift = fullScreen("Lift")->Obj().AddBehaviour<ModelPreview>();
    lift->subject = subject;
    lift->throughMainView = true;
    engine.Tick();
    module.Ui().Clear();
    bridge.Produce(module.Ui());
    test::Picture pic = Render(kSize, kSize);
    EXPECT_TRUE(test::IsReddish(pic.At(48, 48))) << "in front, where the main camera sees it";
    EXPECT_FALSE(test::IsReddish(pic.At(int(aside.x), int(aside.y)))) << "only the subject is lifted";

    // Gone with its level: nothing is drawn in its place, least of all the whole world.
    engine::Destroy(subject);
    engine.Tick();
    module.Ui().Clear();
    bridge.Produce(module.Ui());
    pic = Render(kSize, kSize);
    EXPECT_FALSE(test::IsReddish(pic.At(48, 48)));
    EXPECT_FALSE(test::IsReddish(pic.At(int(aside.x), int(aside.y))));
}

}  // namespace
