#include "combat/control/pass_on_pointer_event.hpp"

void PassOnPointerEvent::Reflect(engine::TypeBuilder<PassOnPointerEvent>& t) {
    t.Field("targets", &PassOnPointerEvent::targets);
}

void PassOnPointerEvent::PassOn(engine::PointerEventKind kind, engine::PointerInfo& data) {
    // By index: a handler may destroy objects, and a destroyed target is passed over.
    for (size_t i = 0; i < targets.size(); ++i)
        if (engine::SceneObject* target = targets[i].Get())
            engine::PointerEvents::Execute(*target, kind, data);
}
