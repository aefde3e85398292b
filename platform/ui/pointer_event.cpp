/*
 * Finds and runs pointer handlers by asking an object's behaviours, through dynamic_cast, whether
 * they implement the listener of an event kind. One switch serves both the question and the call,
 * so search and delivery agree on what counts as a handler. FindHandler climbs the parents with
 * HasHandler, and ExecuteHierarchy then runs the handlers on the one object found.
 */
#include "platform/ui/pointer_event.hpp"

#include "platform/scene/scene_object.hpp"

namespace engine {

namespace {
// Calls the handler of `kind` if `b` has one; answers whether it did.
bool Dispatch(Behaviour& b, PointerEventKind kind, PointerInfo* data) {
    // Null data only asks: true comes back without a call. The listener interfaces are unrelated
    // to Behaviour, so the cast has to go across the object's bases.
    switch (kind) {
        case PointerEventKind::Down:
            if (auto* h = dynamic_cast<PressDownListener*>(&b))
                return data ? (h->OnPointerDown(*data), true) : true;
            return false;
        case PointerEventKind::Up:
            if (auto* h = dynamic_cast<PressUpListener*>(&b))
                return data ? (h->OnPointerUp(*data), true) : true;
            return false;
        case PointerEventKind::Click:
            if (auto* h = dynamic_cast<TapListener*>(&b)) return data ? (h->OnTap(*data), true) : true;
            return false;
        case PointerEventKind::BeginDrag:
            if (auto* h = dynamic_cast<DragBeginListener*>(&b))
                return data ? (h->OnBeginDrag(*data), true) : true;
            return false;
        case PointerEventKind::Drag:
            if (auto* h = dynamic_cast<DragListener*>(&b)) return data ? (h->OnDrag(*data), true) : true;
            return false;
        case PointerEventKind::EndDrag:
            if (auto* h = dynamic_cast<DragEndListener*>(&b))
                return data ? (h->OnEndDrag(*data), true) : true;
            return false;
    }
    return false;
}
}  // namespace

bool PointerEvents::HasHandler(const SceneObject& target, PointerEventKind kind) {
    for (size_t i = 0; i < target.BehaviourCount(); ++i) {
        Behaviour* b = target.BehaviourAt(i);
        // Behaviours that are not live do not count, so FindHandler passes over them to an
        // ancestor.
        if (b->IsLive() && Dispatch(*b, kind, nullptr)) return true;
    }
    return false;
}

bool PointerEvents::Execute(SceneObject& target, PointerEventKind kind, PointerInfo& data) {
    // Ids are taken before a handler runs, because afterwards the references may point at
    // destroyed objects.
    const ObjectId id = target.Id();
    bool handled = false;
    // Index loop with a fresh bound: a handler may add behaviours to the object.
    for (size_t i = 0; i < target.BehaviourCount(); ++i) {
        Behaviour* b = target.BehaviourAt(i);
        const ObjectId bid = b->Id();
        if (!b->IsLive()) continue;
        if (Dispatch(*b, kind, &data)) handled = true;
        // Stop if the handler took the object (or this behaviour) away with it.
        if (!ObjectRegistry::Resolve(id) || !ObjectRegistry::Resolve(bid)) break;
    }
    return handled;
}

SceneObject* PointerEvents::FindHandler(SceneObject& target, PointerEventKind kind) {
    for (SceneObject* o = &target; o; o = o->Parent())
        if (HasHandler(*o, kind)) return o;
    return nullptr;
}

SceneObject* PointerEvents::ExecuteHierarchy(SceneObject& target, PointerEventKind kind, PointerInfo& data) {
    SceneObject* handler = FindHandler(target, kind);
    // Delivery stays on this one object: ancestors further up do not get the event, even with
    // handlers of their own.
    if (handler) Execute(*handler, kind, data);
    return handler;
}

}  // namespace engine
