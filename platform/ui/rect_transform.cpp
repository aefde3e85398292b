/*
 * Works out where an element lies from its anchors, pivot, sizes and scale. ComputeFrame climbs
 * the parent chain to the topmost element, then on the way back down places each rectangle with
 * PlaceIn and joins its scale and offset to the parent's. The geometry queries take what they need
 * from that frame. Nothing is cached, so a changed value shows at once and each query costs a walk
 * up the chain.
 */
#include "platform/ui/rect_transform.hpp"

#include "platform/scene/scene_object.hpp"
#include "platform/ui/canvas.hpp"

namespace engine {

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeBeyondAnchors", &RectTransform::sizeBeyondAnchors)
        .Field("pivot", &RectTransform::pivot);
}

Vec3 RectTransform::LocalScale() const {
    return Obj().LocalScale();
}
void RectTransform::SetLocalScale(Vec3 scale) {
    Obj().SetLocalScale(scale);
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeBeyondAnchors = {0, 0};
}

// Looks one level up only: a plain object between two elements ends the chain, and the lower one
// counts as topmost.
RectTransform* RectTransform::ParentRect() const {
    SceneObject* p = Obj().Parent();
    return p ? p->GetBehaviour<RectTransform>() : nullptr;
}

bool RectTransform::IsCanvasRoot() const {
    return GetBehaviour<Canvas>() != nullptr && ParentRect() == nullptr;
}

Canvas* RectTransform::RootCanvas() const {
    const RectTransform* r = this;
    while (RectTransform* p = r->ParentRect()) r = p;
    return r->GetBehaviour<Canvas>();
}

// In a 200 by 100 parent with a central pivot, anchors 0 to 1 give lo (-100, -50) and hi (100,
// 50); sizeBeyondAnchors (-20, -20) then leaves 180 by 80.
RectTransform::Placement RectTransform::PlaceIn(const Rect& parentRect) const {
    const Vec2 parentSize = parentRect.Size();
    const Vec2 lo = parentRect.Min() + Vec2::Scale(anchorMin, parentSize);
    const Vec2 hi = parentRect.Min() + Vec2::Scale(anchorMax, parentSize);
    const Vec2 size = (hi - lo) + sizeBeyondAnchors;
    Placement p;
    p.rect = Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
    p.localPosition = lo + Vec2::Scale(hi - lo, pivot) + anchoredPosition;
    return p;
}

RectTransform::Frame RectTransform::ComputeFrame() const {
    Frame f;
    RectTransform* parent = ParentRect();
    if (!parent) {
        if (Canvas* c = GetBehaviour<Canvas>()) {
            f.rect = c->RootRect();
            f.canvas = c;
        } else {
            // An empty parent gives the anchors no span, so the size is sizeBeyondAnchors; the
            // anchored position is not used.
            f.rect = PlaceIn(Rect{}).rect;
        }
        return f;  // the root's own units are its canvas's units
    }
    const Frame pf = parent->ComputeFrame();
    const Placement p = PlaceIn(pf.rect);
    const Vec3 s = Obj().LocalScale();
    f.rect = p.rect;
    f.localPosition = p.localPosition;
    // Own scale applies first, then the move in parent units, then the parent's mapping: scale 0.5
    // at (20, 0) under scale 2 and offset (10, 0) gives scale 1 and offset (50, 0).
    f.toCanvas = pf.toCanvas.Compose(Affine2{{s.x, s.y}, p.localPosition});
    f.canvas = pf.canvas;
    return f;
}

Rect RectTransform::GetRect() const {
    return ComputeFrame().rect;
}
Vec2 RectTransform::LocalPosition2D() const {
    return ComputeFrame().localPosition;
}
Affine2 RectTransform::LocalToCanvas() const {
    return ComputeFrame().toCanvas;
}

Rect RectTransform::CanvasRect() const {
    const Frame f = ComputeFrame();
    return f.toCanvas.ApplyRect(f.rect);
}

Vec3 RectTransform::CanvasToWorld(Canvas* canvas, Vec2 p) const {
    if (canvas) return canvas->CanvasToWorld(p);
    return Obj().Parent() ? Obj().Parent()->PointToWorld({p.x, p.y, 0}) : Vec3{p.x, p.y, 0};
}

void RectTransform::WorldCorners(Vec3 out[4]) const {
    const Frame f = ComputeFrame();
    const Rect r = f.rect;
    const Vec2 local[4] = {
        {r.XMin(), r.YMin()}, {r.XMin(), r.YMax()}, {r.XMax(), r.YMax()}, {r.XMax(), r.YMin()}};
    for (int i = 0; i < 4; ++i) out[i] = CanvasToWorld(f.canvas, f.toCanvas.Apply(local[i]));
}

Vec3 RectTransform::Position() const {
    const Frame f = ComputeFrame();
    return CanvasToWorld(f.canvas, f.toCanvas.offset);
}

void RectTransform::SetLocalPosition2D(Vec2 local) {
    if (!ParentRect()) return;
    // The pivot moves one for one with anchoredPosition, so adding the gap is enough: going from
    // 30 to 50 turns an anchored 10 into 30.
    anchoredPosition += local - LocalPosition2D();
}

void RectTransform::SetPosition(Vec3 world) {
    RectTransform* parent = ParentRect();
    if (!parent) return;
    const Frame pf = parent->ComputeFrame();
    const Vec2 canvasPoint = pf.canvas ? pf.canvas->WorldToCanvas(world) : Vec2{world.x, world.y};
    // The target is a pivot position in parent units, hence the parent's inverse mapping.
    SetLocalPosition2D(pf.toCanvas.ApplyInverse(canvasPoint));
}

Vec2 RectTransform::LocalToScreenScale() const {
    const Frame f = ComputeFrame();
    const float k = f.canvas ? f.canvas->ScaleFactor() : 1.0f;
    return f.toCanvas.scale * k;
}

}  // namespace engine
