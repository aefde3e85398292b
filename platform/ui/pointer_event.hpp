#pragma once
// Pointer events of the interface: the data every handler receives, the handler interfaces a behaviour
// implements to receive a kind of event, and PointerEvents, which runs the handlers of a kind on an
// object (all its active, enabled behaviours of that kind) or on the nearest ancestor that has one.
#include "platform/core/object.hpp"
#include "platform/math/vec2.hpp"

namespace engine {

class SceneObject;
class PointerRouter;

enum class PointerEventKind { Down, Up, Click, BeginDrag, Drag, EndDrag };

struct PointerInfo {
    Vec2 position;       // screen pixels now
    Vec2 pressPosition;  // screen pixels where the pointer went down
    Vec2 delta;          // movement since the previous event of this press
    int button = 0;
    bool dragging = false;
    bool eligibleForClick = false;
    Ref<SceneObject> pointerEnter;  // the object hit where the pointer went down
    Ref<SceneObject> pointerPress;  // the object that received the down (or would receive the click)
    Ref<SceneObject> pointerDrag;   // the object that receives the drag events
    PointerRouter* eventSystem = nullptr;
};

class PressDownListener {
public:
    virtual ~PressDownListener() = default;
    virtual void OnPointerDown(PointerInfo& data) = 0;
};
class PressUpListener {
public:
    virtual ~PressUpListener() = default;
    virtual void OnPointerUp(PointerInfo& data) = 0;
};
class TapListener {
public:
    virtual ~TapListener() = default;
    virtual void OnTap(PointerInfo& data) = 0;
};
class DragBeginListener {
public:
    virtual ~DragBeginListener() = default;
    virtual void OnBeginDrag(PointerInfo& data) = 0;
};
class DragListener {
public:
    virtual ~DragListener() = default;
    virtual void OnDrag(PointerInfo& data) = 0;
};
class DragEndListener {
public:
    virtual ~DragEndListener() = default;
    virtual void OnEndDrag(PointerInfo& data) = 0;
};

class PointerEvents {
public:
    // Runs every handler of `kind` on `target`'s active, enabled behaviours, in attach order; answers
    // whether there was one. Safe if a handler destroys the object.
    static bool Execute(SceneObject& target, PointerEventKind kind, PointerInfo& data);
    // `target` or its nearest ancestor with a handler of `kind`, or nullptr.
    static SceneObject* FindHandler(SceneObject& target, PointerEventKind kind);
    // Execute on FindHandler(target, kind); answers the object that handled it, or nullptr.
    static SceneObject* ExecuteHierarchy(SceneObject& target, PointerEventKind kind, PointerInfo& data);
    static bool HasHandler(const SceneObject& target, PointerEventKind kind);
};

}  // namespace engine
