#pragma once
// A scroll view that rests on whole panels (the gun shop). The panels are the children of `content`; when
// the view starts it lines them up side by side (or top to bottom), centred on the content, one step
// apart (a panel's width or height plus `spacing`), and shows the starting panel. Dragging moves the
// content with the pointer; letting go snaps to the nearest panel. GoToPanel glides to a panel.
// OnPanelChanged(index) is raised whenever the current panel changes: at once for GoToPanel, and while
// dragging as the nearest panel changes. Starting on the starting panel is not a change.
//
// Motion uses unscaled time, so the shop keeps its feel under slow motion or a paused game.
#include "platform/core/event.hpp"
#include "platform/math/math.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/ui/pointer_event.hpp"

namespace engine {

class RectTransform;

class SnapScrollView : public Behaviour,
                       public DragBeginListener,
                       public DragListener,
                       public DragEndListener {
    ARENA_BEHAVIOUR(SnapScrollView, Behaviour)
public:
    static void Reflect(TypeBuilder<SnapScrollView>& t);

    Ref<RectTransform> content;
    int startingPanel = 0;
    bool horizontal = true;
    float spacing = 0.0f;     // canvas units between panels
    float snapSpeed = 12.0f;  // how fast the content closes on its target, per second

    Event<int> OnPanelChanged;

    // Before the view starts this sets the panel it starts on; afterwards use GoToPanel.
    void SetStartingPanel(int index) { startingPanel = index; }
    int StartingPanel() const { return startingPanel; }
    int CurrentPanel() const { return current_; }
    int PanelCount() const;
    // Glides to panel `index`; an index outside the panels is logged and ignored.
    void GoToPanel(int index);
    void NextPanel() { GoToPanel(current_ + 1); }
    void PreviousPanel() { GoToPanel(current_ - 1); }
    bool IsSettled() const;
    // Lines the panels up again (after panels were added or removed); keeps the current panel if it exists.
    void Refresh();

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnBeginDrag(PointerInfo& data) override;
    void OnDrag(PointerInfo& data) override;
    void OnEndDrag(PointerInfo& data) override;

private:
    float Step() const;
    float ContentOffset() const;
    void SetContentOffset(float offset);
    float OffsetOf(int panel) const { return -static_cast<float>(panel) * step_; }
    int NearestPanel() const;
    void SetCurrent(int index, bool notify);

    int current_ = 0;
    int laidOutCount_ = -1;
    float step_ = 0.0f;
    bool started_ = false;
    bool dragging_ = false;
};

}  // namespace engine
