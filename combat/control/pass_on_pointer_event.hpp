#pragma once
// A UI element that hands every pointer event it receives on to other UI objects, so one touch area can
// drive several widgets (the joystick and a camera swipe, say). It neither consumes nor alters the event.
#include <vector>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/ui/pointer_event.hpp"

class PassOnPointerEvent : public engine::Behaviour,
                           public engine::IPointerDownHandler,
                           public engine::IDragHandler,
                           public engine::IBeginDragHandler,
                           public engine::IPointerUpHandler,
                           public engine::IEndDragHandler {
    ARENA_BEHAVIOUR(PassOnPointerEvent, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<PassOnPointerEvent>& t);

    // Receive every forwarded event, in this order.
    std::vector<engine::Ref<engine::SceneObject>> targets;

    void OnPointerDown(engine::PointerEventData& data) override {
        PassOn(engine::PointerEventKind::Down, data);
    }
    void OnDrag(engine::PointerEventData& data) override { PassOn(engine::PointerEventKind::Drag, data); }
    void OnBeginDrag(engine::PointerEventData& data) override {
        PassOn(engine::PointerEventKind::BeginDrag, data);
    }
    void OnPointerUp(engine::PointerEventData& data) override { PassOn(engine::PointerEventKind::Up, data); }
    void OnEndDrag(engine::PointerEventData& data) override {
        PassOn(engine::PointerEventKind::EndDrag, data);
    }

private:
    void PassOn(engine::PointerEventKind kind, engine::PointerEventData& data);
};
