#pragma once
// The rectangle of an interface element, as a behaviour on its scene object. Its values are relative to
// the parent's rectangle: anchors (fractions of the parent, 0 at the bottom left), a pivot (fraction of
// its own rectangle), an anchored position (pivot offset from the anchor point) and a size delta (size
// beyond the anchors' span). The object's local scale scales the element and its children about the pivot;
// its rotation is not used.
//
// Geometry queries compute from the current values up the chain, so they are right at any moment. Twice a
// frame (at the interface-event step and before drawing) the event system also writes each element's
// place into its scene object's local position, so scene-graph positions of elements on a screen canvas
// read in screen pixels, and of elements on a world canvas in world units.
//
// An element lays out under the root canvas above it (the Canvas on a top object of interface objects);
// without one it lays out in an empty parent rect at its own object's origin.
#include "platform/math/math.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/ui/affine2.hpp"

namespace engine {

class Canvas;

class RectTransform : public Behaviour {
    ARENA_BEHAVIOUR(RectTransform, Behaviour)
public:
    static void Reflect(TypeBuilder<RectTransform>& t);

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeBeyondAnchors{100.0f, 100.0f};
    Vec2 pivot{0.5f, 0.5f};

    // --- values (plain setters, for code and for tween targets) ---
    Vec2 AnchoredPosition() const { return anchoredPosition; }
    void SetAnchoredPosition(Vec2 p) { anchoredPosition = p; }
    Vec2 SizeBeyondAnchors() const { return sizeBeyondAnchors; }
    void SetSizeBeyondAnchors(Vec2 s) { sizeBeyondAnchors = s; }
    Vec2 Pivot() const { return pivot; }
    void SetPivot(Vec2 p) { pivot = p; }
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // The scene object's local scale.
    Vec3 LocalScale() const;
    void SetLocalScale(Vec3 scale);
    // Stretches to the parent's rectangle with no margins.
    void Stretch();

    // --- hierarchy ---
    // The rect transform of the parent object, or nullptr.
    RectTransform* ParentRect() const;
    // The root canvas this element lays out under (this object's own canvas if it is a root), or nullptr.
    Canvas* RootCanvas() const;
    // True when this element is the root of a canvas (it carries a Canvas and its parent is no element).
    bool IsCanvasRoot() const;

    // --- geometry ---
    // Own rectangle in own local units, relative to the pivot.
    Rect GetRect() const;
    // The pivot in the parent's local units, relative to the parent's pivot.
    Vec2 LocalPosition2D() const;
    // Own local units to canvas units.
    Affine2 LocalToCanvas() const;
    // Own rectangle in the root canvas's units.
    Rect CanvasRect() const;
    // Corners bottom-left, top-left, top-right, bottom-right: screen pixels (z = 0) on a screen canvas,
    // world units on a world canvas.
    void WorldCorners(Vec3 out[4]) const;
    // The pivot in the same space as WorldCorners.
    Vec3 Position() const;
    // Moves the element (through its anchored position) so its pivot lands on `world`, given in the space
    // of WorldCorners; z is ignored. A canvas root is placed by its canvas and does not move.
    void SetPosition(Vec3 world);
    // Like SetPosition, in the parent's local units relative to the parent's pivot.
    void SetLocalPosition2D(Vec2 local);
    // Screen pixels per local unit along x and y, on a screen canvas.
    Vec2 LocalToScreenScale() const;

    // Where this element sits inside a parent rectangle given in the parent's local units: own rect (in
    // own units, relative to the pivot) and pivot position (in parent units). Shared with the layout pass.
    struct Placement {
        Rect rect;
        Vec2 localPosition;
    };
    Placement PlaceIn(const Rect& parentRect) const;

private:
    struct Frame {
        Rect rect;           // own units
        Vec2 localPosition;  // parent units
        Affine2 toCanvas;    // own units to canvas units
        Canvas* canvas = nullptr;
    };
    Frame ComputeFrame() const;
    Vec3 CanvasToWorld(Canvas* canvas, Vec2 p) const;
};

}  // namespace engine
