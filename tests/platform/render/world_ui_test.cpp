#include <gtest/gtest.h>

#include "platform/input/input_module.hpp"
#include "platform/runtime/ui_render_bridge.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/pointer_router.hpp"
#include "platform/ui/rect_transform.hpp"
#include "tests/platform/render/render_fixture.hpp"

using namespace engine;

namespace {

// A world canvas (a health bar) seen through the main camera, as the game draws one over a character.
class WorldUi : public test::RenderFixture {
protected:
    WorldUi() {
        engine.AddModule(&input);
        engine.AddModule(&events);
        input.GetScreen().SetSize(kSize, kSize);
        module.SetScreenSize(kSize, kSize);
    }
    ~WorldUi() override {
        engine.RemoveModule(&events);
        engine.RemoveModule(&input);
    }

    // 200 x 100 canvas units at scale 0.01: 2 x 1 world units centred on `position`.
    Canvas* Bar(Vec3 position, Color color) {
        auto* o = SceneObject::Create("bar");
        auto* canvas = o->AddBehaviour<Canvas>();
        canvas->renderMode = CanvasRenderMode::WorldSpace;
        canvas->Rect().sizeBeyondAnchors = {200, 100};
        o->SetPosition(position);
        o->SetLocalScale({0.01f, 0.01f, 0.01f});
        auto* fill = o->CreateChild("fill")->AddBehaviour<RectTransform>();
        fill->sizeBeyondAnchors = {200, 100};
        fill->Obj().AddBehaviour<Image>()->color = color;
        return canvas;
    }

    static constexpr int kSize = 96;
    InputModule input;
    PointerRouter events{input};
};

TEST_F(WorldUi, CanvasInFrontOfTheCameraDrawsAtItsProjectedPlace) {
    // The camera's pixel size is stale (as before a first 3D pass): the bridge must use the screen's.
    Camera* camera = AddCamera({0, 0, -10});
    camera->SetPixelSize(540, 960);
    Bar({1, 1, 0}, Color::Red());
    UiRenderBridge bridge(events, module);
    engine.Tick();

    UiDrawList list;
    bridge.Produce(list);
    ASSERT_EQ(list.Items().size(), 1u);
    const UiRect r = list.QuadAt(list.Items()[0].index).quad.rect;
    const Vec3 lo = camera->WorldToScreen({0, 0.5f, 0}), hi = camera->WorldToScreen({2, 1.5f, 0});
    EXPECT_NEAR(r.x, lo.x, 0.01f);
    EXPECT_NEAR(r.y, lo.y, 0.01f);
    EXPECT_NEAR(r.x + r.width, hi.x, 0.01f);
    EXPECT_NEAR(r.y + r.height, hi.y, 0.01f);
    // 60 degrees over 10 units: 1 unit is 96 / (2 tan 30 * 10) = 8.3 pixels, right of and above the centre.
    EXPECT_NEAR(r.x, 48.0f, 0.1f);
    EXPECT_NEAR(r.width, 16.6f, 0.1f);

    // And the pixels are there: red at the bar's centre, nothing at the screen's.
    module.Ui().Clear();
    bridge.Produce(module.Ui());
    test::Picture pic = Render(kSize, kSize);
    EXPECT_TRUE(test::IsReddish(pic.At(int(r.x + r.width / 2), int(r.y + r.height / 2))));
    EXPECT_FALSE(test::IsReddish(pic.At(40, 40)));
}

TEST_F(WorldUi, TurnedCanvasDrawsItsOwnOutlineNotItsBounds) {
    AddCamera({0, 0, -10});
    Canvas* bar = Bar({0, 0, 0}, Color::Red());
    bar->Obj().SetRotation(Quat::Euler(0, 0, 45));
    UiRenderBridge bridge(events, module);
    engine.Tick();
    bridge.Produce(module.Ui());
    test::Picture pic = Render(kSize, kSize);
    // The 2 x 1 bar turned 45 degrees: its centre and its long axis are red, the corners of its bounds not.
    const Camera& camera = *Camera::Main();
    const Vec3 centre = camera.WorldToScreen({0, 0, 0});
    const Vec3 along = camera.WorldToScreen({0.6f, 0.6f, 0});
    const Vec3 across = camera.WorldToScreen({0.6f, -0.6f, 0});
    EXPECT_TRUE(test::IsReddish(pic.At(int(centre.x), int(centre.y))));
    EXPECT_TRUE(test::IsReddish(pic.At(int(along.x), int(along.y))));
    EXPECT_FALSE(test::IsReddish(pic.At(int(across.x), int(across.y))));
}

TEST_F(WorldUi, CanvasBehindOrAcrossTheCameraDrawsNothing) {
    AddCamera({0, 0, -10});
    Canvas* bar = Bar({0, 0, -20}, Color::Red());
    UiRenderBridge bridge(events, module);
    engine.Tick();
    UiDrawList list;
    for (Vec3 at : {Vec3{0, 0, -20}, Vec3{0, 0, -10}, Vec3{0, 0, -9.9f}}) {
        SCOPED_TRACE(at.z);
        bar->Obj().SetPosition(at);
        list.Clear();
        bridge.Produce(list);
        EXPECT_TRUE(list.Empty());
    }
    // Without a camera there is nothing to see it through.
    bar->Obj().SetPosition({0, 0, 0});
    DestroyNow(&Camera::Main()->Obj());
    list.Clear();
    bridge.Produce(list);
    EXPECT_TRUE(list.Empty());
}

}  // namespace
