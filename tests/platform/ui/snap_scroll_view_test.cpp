#include <gtest/gtest.h>

#include "platform/core/log.hpp"
#include "platform/ui/rect_mask.hpp"
#include "platform/ui/snap_scroll_view.hpp"
#include "ui_fixture.hpp"

using namespace engine;

namespace {

// A shop-like view: 600 x 800 units in the middle of the screen, four cards of the same size.
class SnapScrollViewTest : public test::UiFixture {
protected:
    void Build(int startingPanel, int screenWidth = 1080, int screenHeight = 1920) {
        input.GetScreen().SetSize(screenWidth, screenHeight);
        Canvas* canvas = MakeCanvas();
        viewRect = Element(canvas->Obj(), "Shop", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {600, 800});
        viewRect->Obj().AddBehaviour<RectMask>();
        viewRect->Obj().AddBehaviour<Image>();
        auto* content = Element(viewRect->Obj(), "Content", {0, 0}, {1, 1}, {}, {});
        for (int i = 0; i < 4; ++i) {
            auto* card = Element(content->Obj(), "Card" + std::to_string(i), {0, 0}, {0, 0}, {}, {600, 800});
            card->Obj().AddBehaviour<Image>();
            cards.push_back(card);
        }
        view = viewRect->Obj().AddBehaviour<SnapScrollView>();
        view->content = content;
        view->SetStartingPanel(startingPanel);
        view->OnPanelChanged.Subscribe(nullptr, [this](int i) { changes.push_back(i); });
        engine.Tick();
    }
    void Settle() {
        for (int i = 0; i < 120 && !view->IsSettled(); ++i) engine.Tick();
        engine.Tick();  // the layout step after the last move
    }
    void Drag(float dx) {
        const Vec2 start = input.GetScreen().Size() * 0.5f;
        Press(start);
        Move(start + Vec2{dx * 0.5f, 0});
        Move(start + Vec2{dx, 0});
        Release(start + Vec2{dx, 0});
    }
    // Is card i exactly where the view is?
    bool Showing(int i) const { return PixelRect(*cards[static_cast<size_t>(i)]) == PixelRect(*viewRect); }

    RectTransform* viewRect = nullptr;
    SnapScrollView* view = nullptr;
    std::vector<RectTransform*> cards;
    std::vector<int> changes;
};

TEST_F(SnapScrollViewTest, StartsOnTheStartingPanelWithoutANotification) {
    Build(2);
    EXPECT_EQ(view->CurrentPanel(), 2);
    EXPECT_EQ(view->PanelCount(), 4);
    EXPECT_TRUE(view->IsSettled());
    engine.Tick();
    EXPECT_TRUE(Showing(2));
    EXPECT_TRUE(changes.empty());
}

TEST_F(SnapScrollViewTest, StartingPanelPastTheEndShowsTheLast) {
    Build(7);
    EXPECT_EQ(view->CurrentPanel(), 3);
}

TEST_F(SnapScrollViewTest, GoToPanelChangesAtOnceAndGlidesThere) {
    Build(2);
    view->GoToPanel(0);
    EXPECT_EQ(view->CurrentPanel(), 0);
    EXPECT_EQ(changes, std::vector<int>{0});
    engine.RunFrames(3);
    EXPECT_FALSE(view->IsSettled());
    EXPECT_FALSE(Showing(0));
    Settle();
    EXPECT_TRUE(Showing(0));
    // Going to the current panel, or to one that does not exist, changes nothing; the latter says why.
    view->GoToPanel(0);
    view->GoToPanel(4);
    view->GoToPanel(-1);
    EXPECT_EQ(changes, std::vector<int>{0});
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no panel 4 (it has 4)"));
}

TEST_F(SnapScrollViewTest, DraggingSnapsToTheNearestPanel) {
    Build(0);
    struct Step {
        float dx;  // pixels
        int panel;
    };
    // Past half a card moves on; less springs back; past the ends stays on the end panel.
    const Step steps[] = {{-350, 1}, {-200, 1}, {250, 1}, {-950, 3}, {-400, 3}, {5000, 0}};
    for (const Step& s : steps) {
        Drag(s.dx);
        EXPECT_EQ(view->CurrentPanel(), s.panel) << s.dx;
        Settle();
        EXPECT_TRUE(Showing(s.panel)) << s.dx;
    }
    // The notification follows the nearest panel at each drag event: the -950 drag (two moves) passes
    // through 2 to 3; the fling back jumps straight to 0.
    EXPECT_EQ(changes, (std::vector<int>{1, 2, 3, 0}));
}

TEST_F(SnapScrollViewTest, DragDistanceIsMeasuredInCanvasUnits) {
    Build(0, 540, 960);  // half the reference: a pixel is two units
    Drag(-175);          // 350 units, past half a card
    Settle();
    EXPECT_EQ(view->CurrentPanel(), 1);
    EXPECT_TRUE(Showing(1));
}

TEST_F(SnapScrollViewTest, MissingContentIsReported) {
    input.GetScreen().SetSize(1080, 1920);
    Canvas* canvas = MakeCanvas();
    auto* rt = Element(canvas->Obj(), "Empty", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {600, 800});
    auto* v = rt->Obj().AddBehaviour<SnapScrollView>();
    engine.Tick();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SnapScrollView on 'Empty' has no content"));
    EXPECT_EQ(v->PanelCount(), 0);
    v->GoToPanel(0);
    engine.Tick();
    EXPECT_EQ(v->CurrentPanel(), 0);
}

}  // namespace
