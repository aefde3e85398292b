#include "platform/core/object.hpp"

#include <vector>

namespace engine {

namespace {
using Slot = ObjectRegistry::Slot;
struct Registry {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used, so an empty id never resolves
    uint32_t freeHead = 0;
    uint32_t live = 0;
};
// Never destroyed: objects held by other statics (a type's default instance, a cached template) may be
// destroyed after any ordinary static, and each unregisters itself here.
Registry& TheRegistry() {
    static Registry* registry = new Registry();
    return *registry;
}
}  // namespace

Object::Object() : id_(ObjectRegistry::Register(this)) {}
Object::~Object() {
    ObjectRegistry::Unregister(id_);
}

void Object::RenewId() {
    ObjectRegistry::Unregister(id_);
    id_ = ObjectRegistry::Register(this);
}

ObjectId ObjectRegistry::Register(Object* object) {
    Registry& r = TheRegistry();
    uint32_t index;
    if (r.freeHead != 0) {
        index = r.freeHead;
        r.freeHead = r.slots[index].nextFree;
    } else {
        index = static_cast<uint32_t>(r.slots.size());
        r.slots.emplace_back();
    }
    table_ = {r.slots.data(), static_cast<uint32_t>(r.slots.size())};
    Slot& s = r.slots[index];
    s.object = object;
    ++r.live;
    return {index, s.generation};
}

void ObjectRegistry::Unregister(ObjectId id) {
    Registry& r = TheRegistry();
    if (id.slot == 0 || id.slot >= r.slots.size()) return;
    Slot& s = r.slots[id.slot];
    if (s.generation != id.generation) return;
    s.object = nullptr;
    ++s.generation;
    s.nextFree = r.freeHead;
    r.freeHead = id.slot;
    --r.live;
}

uint32_t ObjectRegistry::LiveCount() {
    return TheRegistry().live;
}

}  // namespace engine
