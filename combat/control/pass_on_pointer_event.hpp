#pragma once
// A UI element that hands every pointer event it receives on to other UI objects, so one touch area can
// drive several widgets (the joystick and a camera swipe, say). It neither consumes nor alters the event.
#include <vector>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/ui/pointer_event.hpp"

class PassOnPointerEvent : public engine::Behaviour,
                           public engine::PressDownListener,
                           public engine::DragListener,
                           public engine::DragBeginListener,
                           public engine::PressUpListener,
                           public engine::DragEndListener {
    ARENA_BEHAVIOUR(PassOnPointerEvent, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<PassOnPointerEvent>& t);

    // Receive every forwarded event, in this order.
    std::vector<engine::Ref<engine::SceneObject>> targets;

    void OnPointerDown(engine::PointerInfo& data) override { PassOn(engine::PointerEventKind::Down, data); }
    void OnDrag(engine::PointerInfo& data) override { PassOn(engine::PointerEventKind::Drag, data); }
    void OnBeginDrag(engine::PointerInfo& data) override {
        PassOn(engine::PointerEventKind::BeginDrag, data);
    }
    void OnPointerUp(engine::PointerInfo& data) override { PassOn(engine::PointerEventKind::Up, data); }
    void OnEndDrag(engine::PointerInfo& data) override { PassOn(engine::PointerEventKind::EndDrag, data); }

private:
    void PassOn(engine::PointerEventKind kind, engine::PointerInfo& data);
};
