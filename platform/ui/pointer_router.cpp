/*
 * Lays out the registered canvases, lists what they draw, finds what lies under a pixel, and turns
 * pointer input into press, drag and click events. Each pass first rebuilds ordered_, the usable
 * canvases from back to front, and then walks their trees; drawing and hit testing share one walk,
 * so what is drawn on top is also hit first. A press keeps its targets in data_ and clickTarget_
 * from down to release, as references that are resolved again before use because handlers may
 * destroy objects.
 */
#include "platform/ui/pointer_router.hpp"

#include <algorithm>

#include "platform/scene/scene_object.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_mask.hpp"
#include "platform/ui/rect_transform.hpp"

namespace engine {

// The reserved capacity lets ordinary frames reuse these buffers without allocating. Handlers
// reach the router through eventSystem.
PointerRouter::PointerRouter(InputModule& input) : input_(input) {
    canvases_.reserve(16);
    ordered_.reserve(16);
    hits_.reserve(32);
    data_.eventSystem = this;
}

// Registering twice changes nothing. The position in this list matters: it settles the order of
// canvases with equal sort keys.
void PointerRouter::Register(Canvas& canvas) {
    for (const Ref<Canvas>& c : canvases_)
        if (c == &canvas) return;
    canvases_.emplace_back(&canvas);
    canvas.SetScreenSize(GetScreen().Size());
}

void PointerRouter::Unregister(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return c.Id() == canvas.Id(); });
}

size_t PointerRouter::CanvasCount() const {
    return static_cast<size_t>(
        std::count_if(canvases_.begin(), canvases_.end(), [](const Ref<Canvas>& c) { return bool(c); }));
}

// Gone canvases are dropped first, so the loop below can use each reference without a null check.
// The screen size is passed on before the live check, so a disabled canvas has the current size
// when it comes back.
void PointerRouter::RefreshCanvases() {
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    ordered_.clear();
    const Vec2 screen = GetScreen().Size();
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas* c = ref.Get();
        if (c->ScreenSize() != screen) c->SetScreenSize(screen);
        if (!c->IsLive()) continue;
        // A world canvas no camera sees can be neither seen nor pressed: it keeps the places it last had.
        if (!c->Seen()) continue;
        if (const RectTransform* rt = c->GetBehaviour<RectTransform>(); rt && rt->IsCanvasRoot())
            ordered_.push_back(c);
    }
    // World canvases draw with the world, before every screen canvas; then by sort order, ties kept in
    // enable order (insertion sort is stable and allocates nothing).
    auto key = [](const Canvas* c) { return std::pair{c->IsWorldSpace() ? 0 : 1, c->sortOrder}; };
    // The pair compares world or screen first: a world canvas with sort order 10 has key (0, 10)
    // and still precedes a screen canvas with key (1, -1). The strict comparison is what keeps
    // ties in place.
    for (size_t i = 1; i < ordered_.size(); ++i) {
        Canvas* c = ordered_[i];
        size_t j = i;
        for (; j > 0 && key(ordered_[j - 1]) > key(c); --j) ordered_[j] = ordered_[j - 1];
        ordered_[j] = c;
    }
}

// ---------------------------------------------------------------------------------------------------
// The walk: one depth-first pass over a canvas's elements in hierarchy (= draw) order.

namespace {

// Behaviour kinds by their type description: a few pointer compares, where a dynamic_cast that fails
// across the widgets' multiple inheritance costs tens of nanoseconds, several times per element per pass.
template <class T>
T* As(Behaviour* b) {
    // Looked up once per T, then reused by later calls.
    static const TypeInfo& type = TypeOf<T>();
    return b->Type().IsA(type) ? static_cast<T*>(b) : nullptr;
}

// A null result makes the walks skip the object together with everything below it.
RectTransform* FindRect(const SceneObject& o) {
    for (size_t i = 0; i < o.BehaviourCount(); ++i)
        if (auto* rt = As<RectTransform>(o.BehaviourAt(i)); rt && !rt->Obj().IsBeingDestroyed()) return rt;
    return nullptr;
}

}  // namespace

// On a 1920 by 1080 screen with scale 2, canvas point (100, -50) becomes pixel (1160, 440),
// because canvas coordinates start at the screen centre.
Vec3 PointerRouter::WalkState::ToWorld(Vec2 p) const {
    if (canvas->IsWorldSpace()) return canvas->CanvasToWorld(p);
    return {p.x * scale + half.x, p.y * scale + half.y, 0.0f};
}

void PointerRouter::WalkCanvas(Canvas& canvas, WalkState& state) {
    SceneObject& root = canvas.Obj();
    state.canvas = &canvas;
    state.scale = canvas.ScaleFactor();
    state.half = canvas.ScreenSize() * 0.5f;
    // Ray casts leave the scene unchanged; the layout and draw passes write a transform only where
    // it differs.
    if (state.pass != Pass::CastRay && !canvas.IsWorldSpace()) {
        // A screen canvas's object sits at the screen centre scaled to pixels, so scene-graph positions of
        // its elements read in pixels.
        const float k = state.scale;
        const Vec3 p = root.LocalPosition();
        if (p.x != state.half.x || p.y != state.half.y)
            root.SetLocalPosition({state.half.x, state.half.y, p.z});
        if (root.LocalScale() != Vec3{k, k, 1}) root.SetLocalScale({k, k, 1});
    }
    if (state.pass == Pass::Layout) {
        LayOut(root, canvas.RootRect());
        return;
    }
    Node node;
    node.rect = canvas.RootRect();
    // Visit applies groups only to the children it enters, so the root's own groups have to be
    // applied here.
    node.group = CanvasGroup::Apply(root, CanvasGroupState{});
    Visit(root, node, state);
}

// The layout pass only places elements: it reads no graphic, mask or group, and composes no transform,
// so it walks the tree without them (it runs every frame; the other passes only when drawing or hit).
void PointerRouter::LayOut(SceneObject& object, const Rect& rect) {
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        SceneObject* c = object.Child(i);
        if (!c->ActiveFlag()) continue;
        RectTransform* rt = FindRect(*c);
        if (!rt) continue;
        // A child is placed in its parent's finished rect, so parents come before their children.
        // The authored z is kept.
        const RectTransform::Placement p = rt->PlaceIn(rect);
        const Vec3 lp = c->LocalPosition();
        if (lp.x != p.localPosition.x || lp.y != p.localPosition.y)
            c->SetLocalPosition({p.localPosition.x, p.localPosition.y, lp.z});
        LayOut(*c, p.rect);
    }
}

void PointerRouter::Visit(SceneObject& object, const Node& node, WalkState& state) {
    // node.rect is in the element's own space, while canvasRect, the clip and the ray's point are
    // all in canvas units and can be compared directly.
    const Rect canvasRect = node.toCanvas.ApplyRect(node.rect);
    bool masks = false;
    for (size_t i = 0; i < object.BehaviourCount(); ++i) {
        Behaviour* b = object.BehaviourAt(i);
        // A mask clips the children only: graphics on the same object are tested against the clip
        // inherited from above, whatever the order of the behaviours.
        if (As<RectMask>(b)) {
            masks = masks || b->Enabled();
            continue;
        }
        auto* g = As<Graphic>(b);
        if (!g || !g->IsLive()) continue;
        if (state.pass == Pass::Draw) {
            // A colour alpha of 0.5 under a group alpha of 0.5 draws at 0.25. Only drawing skips
            // zero alpha; the ray cast does not look at it, which keeps invisible touch areas
            // working.
            const float alpha = g->color.a * node.group.alpha;
            if (alpha <= 0.0f) continue;
            if (node.clipped && Rect::Intersect(node.clip, canvasRect).IsEmpty()) continue;
            UiDrawItem item;
            item.graphic = g;
            item.kind = g->Kind();
            item.canvas = state.canvas;
            item.worldSpace = state.canvas->IsWorldSpace();
            // The corners run from the minimum up the left side, across to the maximum, and down
            // the right side.
            item.corners[0] = state.ToWorld(canvasRect.Min());
            item.corners[1] = state.ToWorld({canvasRect.XMin(), canvasRect.YMax()});
            item.corners[2] = state.ToWorld(canvasRect.Max());
            item.corners[3] = state.ToWorld({canvasRect.XMax(), canvasRect.YMin()});
            item.canvasRect = canvasRect;
            item.clipped = node.clipped;
            item.clipRect = node.clip;
            item.color = g->color.WithAlpha(alpha);
            state.draw->push_back(item);
        } else if (state.pass == Pass::CastRay) {
            if (!g->pressTarget || !node.group.blocksPresses) continue;
            if (!canvasRect.Contains(state.point)) continue;
            if (node.clipped && !node.clip.Contains(state.point)) continue;
            // Hits are added in draw order, back to front; CastRayAll reverses them.
            state.hits->push_back({&object, g, state.canvas});
        }
    }

    // One node serves all the children: the clip is the same for each, and the loop overwrites the
    // rest before every visit.
    Node child;
    child.clipped = node.clipped || masks;
    // Nested masks can only narrow the clip: an inherited clip from x 0 to 100 and a mask from 60
    // to 160 leave 60 to 100.
    child.clip = masks ? (node.clipped ? Rect::Intersect(node.clip, canvasRect) : canvasRect) : node.clip;
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        SceneObject* c = object.Child(i);
        if (!c->ActiveFlag()) continue;
        RectTransform* rt = FindRect(*c);
        if (!rt) continue;  // 3D content under an element (a preview's models) is not laid out
        // Computed afresh in every pass, so a ray cast tests the current layout even where the
        // stored positions have not been updated yet.
        const RectTransform::Placement p = rt->PlaceIn(node.rect);
        const Vec3 s = c->LocalScale();
        if (state.pass != Pass::CastRay) {
            const Vec3 lp = c->LocalPosition();
            if (lp.x != p.localPosition.x || lp.y != p.localPosition.y)
                c->SetLocalPosition({p.localPosition.x, p.localPosition.y, lp.z});
        }
        child.rect = p.rect;
        // Maps the child's space through its parent's to the canvas. With a parent at x 10 scaled
        // by 2 and a child at x 100 scaled by 0.5, child point 20 becomes 110 in the parent and
        // 230 on the canvas.
        child.toCanvas = node.toCanvas.Compose(Affine2{{s.x, s.y}, p.localPosition});
        child.group = CanvasGroup::Apply(*c, node.group);
        Visit(*c, child, state);
    }
}

void PointerRouter::UpdateLayout() {
    RefreshCanvases();
    WalkState state{Pass::Layout, nullptr, nullptr, nullptr, {}};
    for (Canvas* c : ordered_) WalkCanvas(*c, state);
}

// Replaces the contents of out with items from back to front. This pass also positions the
// elements it visits, so it does not depend on UpdateLayout having run.
void PointerRouter::BuildDrawList(std::vector<UiDrawItem>& out) {
    out.clear();
    RefreshCanvases();
    WalkState state{Pass::Draw, nullptr, &out, nullptr, {}};
    for (Canvas* c : ordered_) WalkCanvas(*c, state);
}

void PointerRouter::CastRayAll(Vec2 pixel, std::vector<UiHit>& out) {
    RefreshCanvases();
    // Canvases go front to back, but each walk yields its hits back to front, so only the part
    // that walk added is reversed. If the rear canvas draws a1 and the front one b1 then b2, the
    // result is b2, b1, a1. Hits already in out are kept.
    for (size_t i = ordered_.size(); i-- > 0;) {
        Canvas* c = ordered_[i];
        WalkState state{Pass::CastRay, nullptr, nullptr, &out, {}};
        // A canvas on which the pixel has no point adds no hits.
        if (!c->ScreenToCanvas(pixel, projector_, state.point)) continue;
        const size_t first = out.size();
        WalkCanvas(*c, state);
        std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
    }
}

// On a miss, hit is left untouched.
bool PointerRouter::CastRay(Vec2 pixel, UiHit& hit) {
    hits_.clear();
    CastRayAll(pixel, hits_);
    if (hits_.empty()) return false;
    hit = hits_.front();
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Pointer events.

void PointerRouter::OnInterfaceEvents() {
    // Layout comes first, so the presses below are tested against this frame's positions.
    UpdateLayout();
    const PointerInput& pointer = input_.Pointer();
    if (pointer.PrimaryPressedThisFrame()) {
        // Ends the old press at its last known position, so its target still gets an up before a
        // new down.
        if (pressActive_) ProcessRelease(data_.position);  // a release we never saw
        ProcessPress(pointer.PrimaryPosition());
    } else if (pressActive_ && pointer.PrimaryHeld()) {
        ProcessMove(pointer.PrimaryPosition());
    }
    // Not an else branch: a tap that starts and ends within one frame needs both its press and its
    // release. The move before the release lets the last motion still start a drag and so cancel
    // the click.
    if (pointer.PrimaryReleasedThisFrame() && pressActive_) {
        ProcessMove(pointer.PrimaryPosition());
        ProcessRelease(pointer.PrimaryPosition());
    }
}

void PointerRouter::ResetPress() {
    pressActive_ = false;
    data_.dragging = false;
    data_.eligibleForClick = false;
    data_.pointerPress = nullptr;
    data_.pointerDrag = nullptr;
    clickTarget_ = nullptr;
}

void PointerRouter::ProcessPress(Vec2 position) {
    // A press that hits nothing stays active with empty targets, so its moves and release reach no
    // handler.
    ResetPress();
    pressActive_ = true;
    data_.position = position;
    data_.pressPosition = position;
    data_.delta = {};
    data_.eligibleForClick = true;
    data_.pointerEnter = nullptr;
    UiHit hit;
    if (!CastRay(position, hit)) return;
    SceneObject& target = *hit.object;
    data_.pointerEnter = &target;
    // Each event kind finds its own target: for a button inside a scrolling list, the down and
    // click can go to the button while drags go to the list.
    clickTarget_ = PointerEvents::FindHandler(target, PointerEventKind::Click);
    data_.pointerDrag = PointerEvents::FindHandler(target, PointerEventKind::Drag);
    SceneObject* pressed = PointerEvents::FindHandler(target, PointerEventKind::Down);
    // The down goes out last: its handler may look at what will receive the rest of the press.
    data_.pointerPress = pressed ? pressed : clickTarget_.Get();
    if (pressed) PointerEvents::Execute(*pressed, PointerEventKind::Down, data_);
}

void PointerRouter::ProcessMove(Vec2 position) {
    data_.delta = position - data_.position;
    data_.position = position;
    SceneObject* drag = data_.pointerDrag.Get();
    // Without a drag target the click stays eligible, however far the pointer moves.
    if (!drag) return;
    // With a threshold of 10 and a press at x 100, a move to 104 sends nothing; the next, to 112,
    // sends the begin and the first drag with a delta of 12, not 8.
    if (!data_.dragging && Vec2::Distance(position, data_.pressPosition) >= dragThreshold_) {
        data_.dragging = true;
        data_.eligibleForClick = false;
        // The pressed object gets its up now because another object takes over the pointer.
        // Clearing pointerPress prevents a second up at release; an object that is both pressed
        // and dragged keeps its press until then.
        if (SceneObject* pressed = data_.pointerPress.Get(); pressed && pressed != drag) {
            PointerEvents::Execute(*pressed, PointerEventKind::Up, data_);
            data_.pointerPress = nullptr;
        }
        // The drag starts from where the pointer went down, so the first drag carries the whole motion.
        data_.delta = position - data_.pressPosition;
        // Resolved again, since the up handler may have destroyed the drag target; the same holds
        // after the begin handler below.
        if ((drag = data_.pointerDrag.Get()))
            PointerEvents::Execute(*drag, PointerEventKind::BeginDrag, data_);
    }
    // A pointer held still sends no drag events.
    if (data_.dragging && (data_.delta.x != 0.0f || data_.delta.y != 0.0f))
        if ((drag = data_.pointerDrag.Get())) PointerEvents::Execute(*drag, PointerEventKind::Drag, data_);
}

// The order is up, click, end of drag. Handlers share data_, so an up handler that clears
// eligibleForClick cancels the click.
void PointerRouter::ProcessRelease(Vec2 position) {
    data_.position = position;
    if (SceneObject* pressed = data_.pointerPress.Get())
        PointerEvents::Execute(*pressed, PointerEventKind::Up, data_);
    if (data_.eligibleForClick) {
        if (SceneObject* click = clickTarget_.Get()) {
            UiHit hit;
            // The ray is cast after the up handlers ran, so it sees their changes. Comparing click
            // handlers instead of hit objects lets a press on a button's label and a release on
            // its image still count as a click.
            if (CastRay(position, hit) &&
                PointerEvents::FindHandler(*hit.object, PointerEventKind::Click) == click)
                PointerEvents::Execute(*click, PointerEventKind::Click, data_);
        }
    }
    if (data_.dragging)
        if (SceneObject* drag = data_.pointerDrag.Get())
            PointerEvents::Execute(*drag, PointerEventKind::EndDrag, data_);
    // Cleared last, so the handlers above still see the dragging flag and the targets of this
    // press.
    ResetPress();
}

}  // namespace engine
