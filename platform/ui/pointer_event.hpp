#pragma once
// Pointer events of the interface: the data every handler receives, the handler interfaces a behaviour
// implements to receive a kind of event, and PointerEvents, which runs the handlers of a kind on an
// object (all its active, enabled behaviours of that kind) or on the nearest ancestor that has one.
#include "platform/core/object.hpp"
#include "platform/math/vec2.hpp"

namespace engine {

class SceneObject;
class EventSystem;

enum class PointerEventKind { Down, Up, Click, BeginDrag, Drag, EndDrag };

struct PointerEventData {
    Vec2 position;       // screen pixels now
    Vec2 pressPosition;  // screen pixels where the pointer went down
    Vec2 delta;          // movement since the previous event of this press
    int button = 0;
    bool dragging = false;
    bool eligibleForClick = false;
    Ref<SceneObject> pointerEnter;  // the object hit where the pointer went down
    Ref<SceneObject> pointerPress;  // the object that received the down (or would receive the click)
    Ref<SceneObject> pointerDrag;   // the object that receives the drag events
    EventSystem* eventSystem = nullptr;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

class PointerEvents {
public:
    // Runs every handler of `kind` on `target`'s active, enabled behaviours, in attach order; answers
    // whether there was one. Safe if a handler destroys the object.
    static bool Execute(SceneObject& target, PointerEventKind kind, PointerEventData& data);
    // `target` or its nearest ancestor with a handler of `kind`, or nullptr.
    static SceneObject* FindHandler(SceneObject& target, PointerEventKind kind);
    // Execute on FindHandler(target, kind); answers the object that handled it, or nullptr.
    static SceneObject* ExecuteHierarchy(SceneObject& target, PointerEventKind kind, PointerEventData& data);
    static bool HasHandler(const SceneObject& target, PointerEventKind kind);
};

}  // namespace engine
