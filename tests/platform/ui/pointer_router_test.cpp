#include <gtest/gtest.h>

#include "platform/ui/button.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/rect_mask.hpp"
#include "platform/ui/screen_projector.hpp"
#include "platform/ui/text.hpp"
#include "ui_fixture.hpp"

using namespace engine;

namespace {

using Trace = std::vector<std::string>;

// Press, release and click handlers, like a shop card.
class TapLog : public Behaviour, public PressDownListener, public PressUpListener, public TapListener {
    ARENA_BEHAVIOUR(TapLog, Behaviour)
public:
    Trace* trace = nullptr;
    void OnPointerDown(PointerInfo&) override { trace->push_back(Obj().Name() + ".down"); }
    void OnPointerUp(PointerInfo&) override { trace->push_back(Obj().Name() + ".up"); }
    void OnTap(PointerInfo&) override { trace->push_back(Obj().Name() + ".click"); }
};

// Drag handlers only, like a scroll view.
class DragLog : public Behaviour, public DragBeginListener, public DragListener, public DragEndListener {
    ARENA_BEHAVIOUR(DragLog, Behaviour)
public:
    Trace* trace = nullptr;
    float moved = 0.0f;
    void OnBeginDrag(PointerInfo&) override { trace->push_back(Obj().Name() + ".begin"); }
    void OnDrag(PointerInfo& d) override {
        if (trace->empty() || trace->back() != Obj().Name() + ".drag")
            trace->push_back(Obj().Name() + ".drag");
        moved += d.delta.x;
    }
    void OnEndDrag(PointerInfo&) override { trace->push_back(Obj().Name() + ".end"); }
};

class UiEvents : public test::UiFixture {
protected:
    UiEvents() {
        canvas = MakeCanvas();
        root = &canvas->Obj();
    }
    template <class T>
    T* Log(SceneObject& o) {
        auto* l = o.AddBehaviour<T>();
        l->trace = &trace;
        return l;
    }
    // Screen pixel of a canvas point (reference resolution = screen, so only the centre moves).
    static Vec2 Px(Vec2 canvasPoint) { return canvasPoint + Vec2{540, 960}; }
    void Tap(Vec2 canvasPoint) {
        Press(Px(canvasPoint));
        Release(Px(canvasPoint));
    }

    Canvas* canvas = nullptr;
    SceneObject* root = nullptr;
    Trace trace;
};

TEST_F(UiEvents, TopmostOfOverlappingWidgetsTakesThePress) {
    Image* back = Box(*root, "back", {0, 0}, {400, 400});
    Image* front = Box(*root, "front", {150, 0}, {200, 200});
    Log<TapLog>(back->Obj());
    Log<TapLog>(front->Obj());
    Tap({150, 0});  // where both overlap: the later sibling is drawn on top
    Tap({-150, 0});
    EXPECT_EQ(trace, (Trace{"front.down", "front.up", "front.click", "back.down", "back.up", "back.click"}));

    std::vector<UiHit> hits;
    events.CastRayAll(Px({150, 0}), hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].object, &front->Obj());
    EXPECT_EQ(hits[1].object, &back->Obj());
    // An inactive or disabled graphic, or one that is no raycast target, is not hit.
    front->pressTarget = false;
    UiHit hit;
    ASSERT_TRUE(events.CastRay(Px({150, 0}), hit));
    EXPECT_EQ(hit.object, &back->Obj());
    back->SetEnabled(false);
    EXPECT_FALSE(events.CastRay(Px({150, 0}), hit));
}

TEST_F(UiEvents, NonBlockingCanvasGroupLetsThePointerThrough) {
    Image* below = Box(*root, "below", {0, 0}, {400, 400});
    Log<TapLog>(below->Obj());
    // An overlay covering it, whose group does not block.
    auto* overlay = Element(*root, "overlay", {0, 0}, {1, 1}, {}, {});
    overlay->Obj().AddBehaviour<CanvasGroup>()->blocksPresses = false;
    Image* glass = Box(overlay->Obj(), "glass", {0, 0}, {400, 400});
    Log<TapLog>(glass->Obj());
    Tap({0, 0});
    EXPECT_EQ(trace, (Trace{"below.down", "below.up", "below.click"}));

    // A group below that ignores its parents blocks again.
    trace.clear();
    glass->Obj().AddBehaviour<CanvasGroup>()->ignoreParentGroups = true;
    Tap({0, 0});
    EXPECT_EQ(trace, (Trace{"glass.down", "glass.up", "glass.click"}));
}

TEST_F(UiEvents, EventsGoToTheNearestAncestorWithAHandlerOfTheirKind) {
    auto* card = Box(*root, "card", {0, 0}, {300, 300});
    Log<TapLog>(card->Obj());
    Image* label = Box(card->Obj(), "label", {0, 0}, {100, 50});  // no handlers of its own
    (void)label;
    Tap({0, 0});
    EXPECT_EQ(trace, (Trace{"card.down", "card.up", "card.click"}));
}

TEST_F(UiEvents, ClickVersusDrag) {
    events.SetDragThreshold(10);
    auto* scroll = Box(*root, "scroll", {0, 0}, {1000, 600});
    auto* dragLog = Log<DragLog>(scroll->Obj());
    auto* card = Box(scroll->Obj(), "card", {0, 0}, {300, 300});
    Log<TapLog>(card->Obj());

    // A wobble under the threshold is still a tap.
    Press(Px({0, 0}));
    Move(Px({6, 0}));
    Release(Px({6, 0}));
    EXPECT_EQ(trace, (Trace{"card.down", "card.up", "card.click"}));

    // Past the threshold the press becomes a drag of the scroll view: the card is let go at once and
    // never clicks; the first drag carries the whole motion since the press.
    trace.clear();
    Press(Px({0, 0}));
    Move(Px({-30, 0}));
    Move(Px({-80, 0}));
    Release(Px({-80, 0}));
    EXPECT_EQ(trace, (Trace{"card.down", "card.up", "scroll.begin", "scroll.drag", "scroll.end"}));
    EXPECT_FLOAT_EQ(dragLog->moved, -80.0f);

    // Released away from the card (over something with no click handler): up but no click.
    trace.clear();
    events.SetDragThreshold(1000);
    Press(Px({0, 0}));
    Release(Px({400, 0}));
    EXPECT_EQ(trace, (Trace{"card.down", "card.up"}));
}

TEST_F(UiEvents, ButtonsClickOnlyWhileInteractable) {
    auto* button = Box(*root, "button", {0, 0}, {200, 100})->Obj().AddBehaviour<Button>();
    int clicks = 0;
    button->OnClick.Subscribe(nullptr, [&] { ++clicks; });
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(false);
    Tap({0, 0});
    button->Press();
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(true);
    auto* group = root->AddBehaviour<CanvasGroup>();
    group->SetInteractable(false);
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    group->SetInteractable(true);
    button->Press();
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiEvents, RectMaskClipsHitsAndDrawing) {
    auto* view = Element(*root, "view", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    view->Obj().AddBehaviour<RectMask>();
    Image* wide = Box(view->Obj(), "wide", {0, 0}, {600, 100});
    Image* gone = Box(view->Obj(), "gone", {500, 0}, {100, 100});  // wholly outside the mask
    UiHit hit;
    EXPECT_TRUE(events.CastRay(Px({90, 0}), hit));
    EXPECT_FALSE(events.CastRay(Px({150, 0}), hit));

    std::vector<UiDrawItem> items;
    events.BuildDrawList(items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].graphic, wide);
    EXPECT_TRUE(items[0].clipped);
    EXPECT_EQ(items[0].clipRect, Rect(-100, -100, 200, 200));
    (void)gone;
}

TEST_F(UiEvents, DrawListIsInHierarchyOrderWithGroupAlpha) {
    Canvas* world = MakeCanvas("world");
    world->renderMode = CanvasRenderMode::WorldSpace;
    Box(world->Obj(), "bar", {0, 0}, {100, 10});
    Canvas* over = MakeCanvas("over");
    over->sortOrder = 5;
    Box(over->Obj(), "popup", {0, 0}, {100, 100});

    auto* panel = Element(*root, "panel", {0, 0}, {1, 1}, {}, {});
    panel->Obj().AddBehaviour<CanvasGroup>()->SetAlpha(0.5f);
    Image* a = Box(panel->Obj(), "a", {0, 0}, {100, 100});
    a->SetColor({1, 0, 0, 0.8f});
    Box(panel->Obj(), "hidden", {0, 0}, {100, 100})->SetAlpha(0.0f);
    auto* label = Element(panel->Obj(), "label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 60})
                      ->Obj()
                      .AddBehaviour<Text>();
    label->SetText("LEVEL 3");
    Box(panel->Obj(), "off", {0, 0}, {10, 10})->Obj().SetActive(false);

    std::vector<UiDrawItem> items;
    events.BuildDrawList(items);
    std::vector<std::string> names;
    for (const UiDrawItem& i : items) names.push_back(i.graphic->Obj().Name());
    EXPECT_EQ(names, (std::vector<std::string>{"bar", "a", "label", "popup"}));
    EXPECT_TRUE(items[0].worldSpace);
    EXPECT_FLOAT_EQ(items[1].color.a, 0.4f);
    EXPECT_EQ(items[2].kind, GraphicKind::Text);
    EXPECT_EQ(items[1].corners[0], Vec3(490, 910, 0));
    EXPECT_EQ(items[1].corners[2], Vec3(590, 1010, 0));
    // The higher sort order is on top for the pointer too.
    UiHit hit;
    ASSERT_TRUE(events.CastRay(Px({0, 0}), hit));
    EXPECT_EQ(hit.canvas, over);
}

TEST_F(UiEvents, WorldCanvasesAreHitThroughTheCamera) {
    DestroyNow(root);  // only the world canvas
    Canvas* world = MakeCanvas("bar");
    world->renderMode = CanvasRenderMode::WorldSpace;
    world->Rect().sizeBeyondAnchors = {200, 100};
    world->Obj().SetLocalScale({0.01f, 0.01f, 0.01f});  // 2 x 1 world units at the origin
    Image* bar = Box(world->Obj(), "fill", {0, 0}, {200, 100});
    UiHit hit;
    EXPECT_FALSE(events.CastRay({540, 960}, hit));  // no camera yet

    const Mat4 viewProjection =
        Mat4::Perspective(60, 1080.0f / 1920.0f, 0.1f, 100) * Mat4::View({0, 0, -10}, Quat{});
    MatrixScreenProjector camera(viewProjection, {1080, 1920});
    events.SetProjector(&camera);
    ASSERT_TRUE(events.CastRay({540, 960}, hit));
    EXPECT_EQ(hit.graphic, bar);
    // Just inside and just outside the projected top-right corner.
    const Vec3 corner = camera.WorldToScreen({1, 0.5f, 0});
    EXPECT_GT(corner.z, 0.0f);
    EXPECT_TRUE(events.CastRay({corner.x - 2, corner.y - 2}, hit));
    EXPECT_FALSE(events.CastRay({corner.x + 2, corner.y + 2}, hit));
    // Behind the camera it is not hit.
    world->Obj().SetPosition({0, 0, -20});
    EXPECT_FALSE(events.CastRay({540, 960}, hit));
}

// What PassOnPointerEvent relies on: run the handlers of a kind on a chosen object.
TEST_F(UiEvents, ExecuteRunsEveryEnabledHandlerOfAKindOnAnObject) {
    SceneObject* target = root->CreateChild("target");
    DragLog* first = Log<DragLog>(*target);
    DragLog* second = Log<DragLog>(*target);
    DragLog* disabled = Log<DragLog>(*target);
    disabled->SetEnabled(false);
    Log<TapLog>(*target);
    PointerInfo data;
    data.delta = {5, 0};
    EXPECT_TRUE(PointerEvents::Execute(*target, PointerEventKind::Drag, data));
    EXPECT_FLOAT_EQ(first->moved, 5.0f);
    EXPECT_FLOAT_EQ(second->moved, 5.0f);
    EXPECT_FLOAT_EQ(disabled->moved, 0.0f);

    SceneObject* child = target->CreateChild("child");
    trace.clear();
    EXPECT_FALSE(PointerEvents::Execute(*child, PointerEventKind::Click, data));
    EXPECT_EQ(PointerEvents::ExecuteHierarchy(*child, PointerEventKind::Click, data), target);
    EXPECT_EQ(trace, (Trace{"target.click"}));
}

}  // namespace
