#include <gtest/gtest.h>

#include "platform/math/view_volume.hpp"
#include "platform/scene/engine.hpp"
#include "platform/ui/canvas_group.hpp"
#include "ui_fixture.hpp"

using namespace engine;

namespace {

class Layout : public test::UiFixture {};

void ExpectRect(Rect actual, Rect expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 0.05f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.05f) << what;
    EXPECT_NEAR(actual.width, expected.width, 0.05f) << what;
    EXPECT_NEAR(actual.height, expected.height, 0.05f) << what;
}

// A corner badge, a bottom bar stretched with side margins and a centred panel, laid out at a 1080 x 1920
// reference on several screens.
TEST_F(Layout, AnchorsAndScalingAcrossResolutions) {
    struct Case {
        int width, height;
        float match;
        float scale;
        Rect badge, bar, panel;
    };
    const Case cases[] = {
        // Same as the reference.
        {1080, 1920, 0, 1.0f, {860, 1790, 200, 100}, {20, 0, 1040, 480}, {340, 860, 400, 200}},
        // Half size: everything halves.
        {540, 960, 0, 0.5f, {430, 895, 100, 50}, {10, 0, 520, 240}, {170, 430, 200, 100}},
        // Taller phone, matching width: same scale, more canvas height.
        {1080, 2340, 0, 1.0f, {860, 2210, 200, 100}, {20, 0, 1040, 585}, {340, 1070, 400, 200}},
        // Wider screen, matching height: same scale, more canvas width.
        {1440, 1920, 1, 1.0f, {1220, 1790, 200, 100}, {20, 0, 1400, 480}, {520, 860, 400, 200}},
        // Matching halfway between a doubled width and an unchanged height: scale sqrt(2).
        {2160,
         1920,
         0.5f,
         1.41421f,
         {1848.87f, 1736.15f, 282.84f, 141.42f},
         {28.28f, 0, 2103.43f, 480},
         {797.16f, 818.58f, 565.69f, 282.84f}},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
        input.GetScreen().SetSize(c.width, c.height);
        Canvas* canvas = MakeCanvas("Canvas", {1080, 1920}, c.match);
        SceneObject& root = canvas->Obj();
        auto* badge = Element(root, "badge", {1, 1}, {1, 1}, {-20, -30}, {200, 100}, {1, 1});
        auto* bar = Element(root, "bar", {0, 0}, {1, 0.25f}, {0, 0}, {-40, 0});
        auto* panel = Element(root, "panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
        engine.Tick();
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f) << what;
        ExpectRect(PixelRect(*badge), c.badge, what + " badge");
        ExpectRect(PixelRect(*bar), c.bar, what + " bar");
        ExpectRect(PixelRect(*panel), c.panel, what + " panel");
        engine::DestroyNow(&root);
    }
}

// The safe-area panel a layout uses: anchors set from the screen's safe area as fractions.
TEST_F(Layout, NotchedSafeAreaKeepsContentBelowTheNotch) {
    Screen& screen = input.GetScreen();
    screen.SetSize(1080, 2340);
    screen.SetSafeArea({0, 90, 1080, 2160});
    Canvas* canvas = MakeCanvas();
    const Rect safe = screen.SafeArea();
    auto* panel = Element(canvas->Obj(), "safe", {safe.x / screen.Width(), safe.y / screen.Height()},
                          {safe.XMax() / screen.Width(), safe.YMax() / screen.Height()}, {0, 0}, {0, 0});
    auto* topBar = Element(panel->Obj(), "top", {0, 1}, {1, 1}, {0, 0}, {0, 120}, {0.5f, 1});
    engine.Tick();
    EXPECT_NEAR(panel->anchorMin.y, 0.0385f, 1e-4f);
    EXPECT_NEAR(panel->anchorMax.y, 0.9615f, 1e-4f);
    ExpectRect(PixelRect(*panel), {0, 90, 1080, 2160}, "panel");
    ExpectRect(PixelRect(*topBar), {0, 2130, 1080, 120}, "top bar");
}

TEST_F(Layout, ScaleNestsAboutThePivotAndSceneObjectsFollow) {
    Canvas* canvas = MakeCanvas();
    auto* group = Element(canvas->Obj(), "group", {0, 0}, {0, 0}, {200, 300}, {100, 100}, {0, 0});
    group->SetLocalScale({2, 2, 1});
    auto* child = Element(group->Obj(), "child", {1, 1}, {1, 1}, {10, 0}, {20, 20}, {0, 0});
    engine.Tick();
    // The group spans 200..400 x 300..500 on screen; the child sits at its top-right corner plus 10 units.
    ExpectRect(PixelRect(*group), {200, 300, 200, 200}, "group");
    ExpectRect(PixelRect(*child), {420, 500, 40, 40}, "child");
    EXPECT_EQ(child->LocalToScreenScale(), Vec2(2, 2));
    // After the layout step the scene graph agrees: elements on a screen canvas sit at their pixels.
    const Vec3 p = child->Obj().Position();
    EXPECT_NEAR(p.x, 420, 1e-3f);
    EXPECT_NEAR(p.y, 500, 1e-3f);
    // SetPosition lands the pivot on a pixel whatever the parents' scale.
    child->SetPosition({600, 700, 0});
    ExpectRect(PixelRect(*child), {600, 700, 40, 40}, "moved child");
    EXPECT_NEAR(child->anchoredPosition.x, 10 + 90, 1e-3f);
}

TEST_F(Layout, WorldCanvasPlacesElementsInTheWorld) {
    Canvas* canvas = MakeCanvas("HealthBarCanvas");
    canvas->renderMode = CanvasRenderMode::WorldSpace;
    canvas->Rect().sizeBeyondAnchors = {200, 20};
    canvas->Obj().SetPosition({10, 2, 5});
    canvas->Obj().SetLocalScale({0.01f, 0.01f, 0.01f});
    // A fill bar spanning the left half of the canvas.
    auto* fill = Element(canvas->Obj(), "fill", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0});
    engine.Tick();
    Vec3 c[4];
    fill->WorldCorners(c);
    EXPECT_NEAR(c[0].x, 9.0f, 1e-5f);
    EXPECT_NEAR(c[0].y, 1.9f, 1e-5f);
    EXPECT_NEAR(c[2].x, 10.0f, 1e-5f);
    EXPECT_NEAR(c[2].y, 2.1f, 1e-5f);
    EXPECT_NEAR(c[2].z, 5.0f, 1e-5f);
    // The canvas's own transform is authored, never driven; its elements' scene objects follow it.
    EXPECT_EQ(canvas->Obj().Position(), Vec3(10, 2, 5));
    EXPECT_NEAR(fill->Obj().Position().x, 9.5f, 1e-5f);
}

TEST_F(Layout, AWorldCanvasShownOnlyWhenSeenIsLeftAloneUntilACameraSeesIt) {
    Canvas* canvas = MakeCanvas("HealthBarCanvas");
    canvas->renderMode = CanvasRenderMode::WorldSpace;
    canvas->OnlyWhenSeen = true;
    canvas->Rect().sizeBeyondAnchors = {200, 20};
    canvas->Obj().SetPosition({10, 2, 5});
    canvas->Obj().SetLocalScale({0.01f, 0.01f, 0.01f});
    auto* fill = Element(canvas->Obj(), "fill", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0});
    fill->Obj().AddBehaviour<Image>();
    std::vector<UiDrawItem> items;
    // Nothing was drawn: the bar is neither laid out nor listed to draw.
    engine.Tick();
    events.BuildDrawList(items);
    EXPECT_TRUE(items.empty());
    EXPECT_NEAR(fill->Obj().Position().x, 10.0f, 1e-5f);

    ViewVolume view;  // a camera 10 m in front of it, a 4 m square view
    ASSERT_TRUE(
        view.SetFrom(Mat4::Orthographic(-2, 2, -2, 2, 0.1f, 50) * Mat4::View({10, 2, -5}, Quat::Identity())));
    engine.Sight().Add(view);
    engine.Tick();
    EXPECT_NEAR(fill->Obj().Position().x, 9.5f, 1e-5f);
    events.BuildDrawList(items);
    EXPECT_EQ(items.size(), 1u);
}

TEST_F(Layout, CanvasGroupsCombineDownTheTree) {
    Canvas* canvas = MakeCanvas();
    auto* outer = Element(canvas->Obj(), "outer", {0, 0}, {1, 1}, {}, {});
    auto* g1 = outer->Obj().AddBehaviour<CanvasGroup>();
    g1->alpha = 0.5f;
    g1->interactable = false;
    auto* inner = Element(outer->Obj(), "inner", {0, 0}, {1, 1}, {}, {});
    auto* g2 = inner->Obj().AddBehaviour<CanvasGroup>();
    g2->alpha = 0.5f;
    auto* leaf = Element(inner->Obj(), "leaf", {0, 0}, {1, 1}, {}, {});
    CanvasGroupState s = CanvasGroup::Effective(leaf->Obj());
    EXPECT_FLOAT_EQ(s.alpha, 0.25f);
    EXPECT_FALSE(s.interactable);
    EXPECT_TRUE(s.blocksPresses);
    g2->ignoreParentGroups = true;
    s = CanvasGroup::Effective(leaf->Obj());
    EXPECT_FLOAT_EQ(s.alpha, 0.5f);
    EXPECT_TRUE(s.interactable);
    g2->SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::Effective(leaf->Obj()).alpha, 0.5f);
}

}  // namespace
