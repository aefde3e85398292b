/*
 * Keeps a row or column of panels resting on one of them. Refresh lays the panels out and sets
 * step_, from which each panel's resting offset follows. Dragging moves the content directly and
 * updates the current panel as it goes; when no drag is on, OnFrame closes the gap to that panel's
 * offset. GoToPanel therefore only changes the current panel and leaves the motion to OnFrame.
 */
#include "platform/ui/snap_scroll_view.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/log.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/scene/time.hpp"
#include "platform/ui/rect_transform.hpp"

namespace engine {

namespace {
// Closer than this (canvas units) the content is put exactly on its panel.
constexpr float kSettleDistance = 0.5f;
}  // namespace

void SnapScrollView::Reflect(TypeBuilder<SnapScrollView>& t) {
    t.Field("content", &SnapScrollView::content)
        .Field("startingPanel", &SnapScrollView::startingPanel)
        .Field("horizontal", &SnapScrollView::horizontal)
        .Field("spacing", &SnapScrollView::spacing)
        .Field("snapSpeed", &SnapScrollView::snapSpeed);
}

int SnapScrollView::PanelCount() const {
    return content ? static_cast<int>(content->Obj().ChildCount()) : 0;
}

// The first panel sets the step for all: 300 wide with spacing 20 gives 320, so panel 2 rests at
// offset -640. Without a positive size there, the view's own size is used.
float SnapScrollView::Step() const {
    const RectTransform* own = GetBehaviour<RectTransform>();
    float size = 0.0f;
    if (PanelCount() > 0)
        if (auto* first = content->Obj().Child(0)->GetBehaviour<RectTransform>())
            size = horizontal ? first->sizeBeyondAnchors.x : first->sizeBeyondAnchors.y;
    if (size <= 0.0f && own) size = horizontal ? own->GetRect().width : own->GetRect().height;
    return size + spacing;
}

// Vertical panels run downwards and the content moves up to show them, so y is negated; offsets
// then fall with the panel index on both axes.
float SnapScrollView::ContentOffset() const {
    return horizontal ? content->anchoredPosition.x : -content->anchoredPosition.y;
}

void SnapScrollView::SetContentOffset(float offset) {
    Vec2 p = content->anchoredPosition;
    if (horizontal)
        p.x = offset;
    else
        p.y = -offset;
    content->SetAnchoredPosition(p);
}

void SnapScrollView::Refresh() {
    if (!content) return;
    const RectTransform* own = GetBehaviour<RectTransform>();
    content->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    content->SetPivot({0.5f, 0.5f});
    if (own) content->SetSizeBeyondAnchors(own->GetRect().Size());
    step_ = Step();
    SceneObject& c = content->Obj();
    for (size_t i = 0; i < c.ChildCount(); ++i) {
        auto* panel = c.Child(i)->GetBehaviour<RectTransform>();
        if (!panel) continue;
        panel->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        panel->SetPivot({0.5f, 0.5f});
        if (panel->sizeBeyondAnchors.x <= 0.0f || panel->sizeBeyondAnchors.y <= 0.0f)
            panel->SetSizeBeyondAnchors(content->sizeBeyondAnchors);
        const float along = static_cast<float>(i) * step_;
        panel->SetAnchoredPosition(horizontal ? Vec2{along, 0.0f} : Vec2{0.0f, -along});
    }
    // OnFrame compares this count to notice added or removed panels; a reorder that keeps the
    // count needs an explicit Refresh.
    laidOutCount_ = PanelCount();
    if (laidOutCount_ > 0) current_ = std::clamp(current_, 0, laidOutCount_ - 1);
}

void SnapScrollView::OnFirstFrame() {
    started_ = true;
    if (!content) {
        Log::Error("SnapScrollView on '" + Obj().Name() + "' has no content; it has no panels");
        return;
    }
    const int count = PanelCount();
    current_ = count > 0 ? std::clamp(startingPanel, 0, count - 1) : 0;
    // Must come before the offset is set, because OffsetOf uses the step computed here.
    Refresh();
    SetContentOffset(OffsetOf(current_));
}

void SnapScrollView::GoToPanel(int index) {
    const int count = PanelCount();
    if (index < 0 || index >= count) {
        Log::Warning("SnapScrollView on '" + Obj().Name() + "': no panel " + std::to_string(index) +
                     " (it has " + std::to_string(count) + ")");
        return;
    }
    // No step exists yet, so the index is kept for OnFirstFrame to pick up.
    if (!started_) {
        startingPanel = index;
        return;
    }
    SetCurrent(index, true);
}

void SnapScrollView::SetCurrent(int index, bool notify) {
    // Drag events call this repeatedly, so an unchanged panel must not raise the event again.
    if (index == current_) return;
    current_ = index;
    if (notify) OnPanelChanged.Raise(index);
}

int SnapScrollView::NearestPanel() const {
    const int count = PanelCount();
    if (count == 0 || step_ <= 0.0f) return 0;
    // With step 320, offset -500 gives 1.56 and so panel 2; dragging past either end stays on the
    // end panel.
    return std::clamp(static_cast<int>(std::lround(-ContentOffset() / step_)), 0, count - 1);
}

// Exact comparison works because OnFrame writes the target itself once the content is close
// enough.
bool SnapScrollView::IsSettled() const {
    return !content || (!dragging_ && ContentOffset() == OffsetOf(current_));
}

void SnapScrollView::OnFrame() {
    if (!content || dragging_) return;
    if (PanelCount() != laidOutCount_) Refresh();
    const float target = OffsetOf(current_);
    const float offset = ContentOffset();
    if (offset == target) return;
    // Capped at 1 so that a long frame cannot overshoot: at speed 12, 0.1 s would give 1.2, while
    // 0.016 s covers 19% of the gap.
    const float t = std::min(1.0f, Time::RealFrameStep() * snapSpeed);
    const float next = offset + (target - offset) * t;
    SetContentOffset(std::fabs(target - next) < kSettleDistance ? target : next);
}

void SnapScrollView::OnBeginDrag(PointerInfo& /*data*/) {
    if (content) dragging_ = true;
}

void SnapScrollView::OnDrag(PointerInfo& data) {
    if (!dragging_) return;
    // Pointer pixels to the content's parent units.
    RectTransform* parent = content->ParentRect();
    // The anchored position is in parent units, so pixels are divided by the parent's scale: 30
    // pixels at scale 2 move the content 15 units. A zero scale moves nothing.
    const Vec2 k = parent ? parent->LocalToScreenScale() : Vec2{1, 1};
    const float along =
        horizontal ? (k.x != 0 ? data.delta.x / k.x : 0.0f) : (k.y != 0 ? -data.delta.y / k.y : 0.0f);
    SetContentOffset(ContentOffset() + along);
    SetCurrent(NearestPanel(), true);
}

void SnapScrollView::OnEndDrag(PointerInfo& /*data*/) {
    if (!dragging_) return;
    dragging_ = false;
    SetCurrent(NearestPanel(), true);
}

}  // namespace engine
