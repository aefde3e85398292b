#include "platform/physics/physics_module.hpp"

#include <algorithm>
#include <exception>

#include "platform/core/log.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_body.hpp"

namespace engine {

namespace {
// The physics of the current engine: one of the engine's documented singletons.
PhysicsModule* g_current = nullptr;

template <class Erase>
void EraseOne(std::vector<Erase*>& v, Erase* x) {
    auto it = std::find(v.begin(), v.end(), x);
    if (it != v.end()) v.erase(it);
}

Pose WorldPose(const SceneObject& o) {
    return {o.Position(), o.Rotation()};
}

// Calls `hook` on every behaviour of `object` that overrides it, guarded like any engine hook.
template <class F>
void Deliver(const Ref<SceneObject>& object, HookBit bit, const char* name, F&& hook) {
    SceneObject* o = object.Get();
    if (!o || !o->ActiveInTree()) return;
    for (size_t i = 0; i < o->BehaviourCount(); ++i) {
        Behaviour* b = o->BehaviourAt(i);
        if (!b->HasHook(bit)) continue;
        try {
            hook(*b);
        } catch (const std::exception& e) {
            Log::Error("Exception in " + b->Type().name + "." + name + " on '" + o->Name() +
                       "': " + e.what());
        }
        o = object.Get();  // the hook may have destroyed the object
        if (!o || !o->ActiveInTree()) return;
    }
}
}  // namespace

PhysicsModule::PhysicsModule(Engine& engine) : engine_(engine), previous_(g_current) {
    g_current = this;
    engine_.AddModule(this);
}

PhysicsModule::~PhysicsModule() {
    engine_.RemoveModule(this);
    for (BodySlot& s : bodies_) s.body->id_ = {};
    for (Collider* c : colliders_) {
        c->id_ = {};
        c->layerWatch_ = 0;  // the watch goes with this module
    }
    for (CharacterController* c : controllers_) c->controller_ = {};
    g_current = previous_;
}

PhysicsModule* PhysicsModule::Current() {
    return g_current;
}

// ---------------------------------------------------------------------------------------------------
// Registration.

void PhysicsModule::Register(PhysicsBody& b) {
    SceneObject& o = b.Obj();
    BodyDesc d;
    d.pose = WorldPose(o);
    d.mass = b.mass;
    d.drag = b.drag;
    d.angularDrag = b.angularDrag;
    d.kinematic = b.isKinematic;
    d.useGravity = b.useGravity;
    d.sweptPath = b.sweptPath;
    d.dragAfterHit = b.dragAfterHit;
    d.gravityAfterHit = b.gravityAfterHit;
    d.stowWhenAsleep = b.stowWhenAsleep;
    d.constraints = static_cast<uint32_t>(b.constraints);
    d.userData = Pack(b);
    b.id_ = world_.CreateBody(d);
    b.slot_ = static_cast<uint32_t>(bodies_.size());
    if (b.id_.index >= slotOfWorldBody_.size()) slotOfWorldBody_.resize(b.id_.index + 1, kNoSlot);
    slotOfWorldBody_[b.id_.index] = b.slot_;
    const bool followed = watch_.Follow(o, b.slot_);
    if (!followed) ++unfollowed_;
    bodies_.push_back({&o, &b, o.TransformVersion(), followed, b.id_});
    // Colliders below that were static (or on an outer body) now belong to this body.
    // A scratch list the module keeps: bodies come and go with every shot.
    std::vector<Collider*>& below = scratchColliders_;
    below.clear();
    o.FindAllBelow<Collider>(below);
    for (Collider* c : below)
        if (c->id_ && !dynamic_cast<CharacterController*>(c) && c->AttachedBody() == &b) c->Rebuild();
    below.clear();
}

void PhysicsModule::Unregister(PhysicsBody& b) {
    if (!b.id_) return;
    // The colliders it carries, asked of the world rather than found among all colliders: a bullet's
    // body goes with every spent shot, and a walk over every collider then visited each of them.
    std::vector<std::uint64_t>& carriedData = scratchUserData_;
    carriedData.clear();
    world_.CollidersUserData(b.id_, carriedData);
    if (b.id_.index < slotOfWorldBody_.size()) slotOfWorldBody_[b.id_.index] = kNoSlot;
    world_.RemoveBody(b.id_);  // takes its colliders along
    b.id_ = {};
    if (BodySlot* s = SlotOf(b)) {
        if (s->followed) {
            watch_.SetCookie(*s->object, PlacementWatch::kNoCookie);
            watch_.Unfollow(*s->object);
        } else {
            --unfollowed_;
        }
        *s = bodies_.back();
        if (s->body != &b) {  // the last body moves into the freed slot
            s->body->slot_ = b.slot_;
            slotOfWorldBody_[s->id.index] = b.slot_;
            if (s->followed) watch_.SetCookie(*s->object, b.slot_);
        }
        bodies_.pop_back();
    }
    b.slot_ = ~0u;
    std::vector<Collider*>& carried = scratchColliders_;
    carried.clear();
    for (std::uint64_t data : carriedData)
        if (Collider* c = Unpack<Collider>(data); c && c->body_.Get() == &b) carried.push_back(c);
    carriedData.clear();
    for (Collider* c : carried) {
        c->id_ = {};
        c->Rebuild();
    }
    carried.clear();
}

void PhysicsModule::Register(Collider& c) {
    SceneObject& o = c.Obj();
    ColliderDesc d = c.Describe(o.WorldScale());
    d.trigger = c.isTrigger;
    d.layer = o.Layer();
    d.userData = Pack(c);
    c.body_ = nullptr;
    c.onController_ = false;
    c.followsBody_ = false;
    // The owner: the nearest body or controller on this object or above it.
    for (SceneObject* p = &o; p; p = p->Parent()) {
        if (auto* rb = p->GetBehaviour<PhysicsBody>(); rb && rb->id_) {
            Pose bodyPose = WorldPose(*p), own = WorldPose(o);
            Quat inv = Quat::Inverse(bodyPose.rotation);
            d.pose = {inv * (own.position - bodyPose.position), inv * own.rotation};
            c.id_ = world_.CreateCollider(d, rb->id_);
            c.body_ = rb;
            c.followsBody_ = p == &o;
            break;
        }
        if (auto* cc = p->GetBehaviour<CharacterController>(); cc && cc != &c && cc->controller_) {
            Vec3 offset = o.Position() - world_.Position(cc->controller_);
            d.pose = {offset, o.Rotation()};
            c.id_ = world_.CreateCollider(d, cc->controller_);
            c.onController_ = true;
            break;
        }
    }
    if (!c.id_) {
        d.pose = WorldPose(o);
        c.id_ = world_.CreateCollider(d);
    }
    c.layer_ = o.Layer();
    c.syncedVersion_ = o.TransformVersion();
    c.registeredAt_ = ++registrations_;
    if (c.layerWatch_ == 0) {
        c.layerWatch_ = watch_.Follow(o) ? 1 : 2;
        if (c.layerWatch_ == 2) ++unfollowedColliders_;
    }
    colliders_.push_back(&c);
    if (!c.followsBody_) placedColliders_.push_back(&c);
}

void PhysicsModule::Unregister(Collider& c) {
    if (c.id_ && world_.Contains(c.id_)) world_.RemoveCollider(c.id_);
    c.id_ = {};
    c.body_ = nullptr;
    if (!c.followsBody_) EraseOne(placedColliders_, &c);
    c.followsBody_ = false;
    EraseOne(colliders_, &c);
    if (c.layerWatch_ == 1) watch_.Unfollow(c.Obj());
    if (c.layerWatch_ == 2) --unfollowedColliders_;
    c.layerWatch_ = 0;
}

void PhysicsModule::Register(CharacterController& c) {
    ControllerDesc d = c.DescribeController();
    d.userData = Pack(c);
    c.controller_ = world_.CreateController(d);
    c.id_ = world_.ControllerCollider(c.controller_);
    world_.SetUserData(c.id_, Pack(c));
    c.controllerSyncedVersion_ = c.Obj().TransformVersion();
    c.layer_ = c.Obj().Layer();
    controllers_.push_back(&c);
    std::vector<Collider*> below;
    c.Obj().FindAllBelow<Collider>(below);
    for (Collider* other : below)
        if (other != &c && other->id_ && !other->body_) other->Rebuild();
}

void PhysicsModule::Unregister(CharacterController& c) {
    if (!c.controller_) return;
    std::vector<Collider*> carried;
    for (Collider* other : colliders_)
        if (other->onController_ && other->Obj().IsChildOf(c.Obj())) carried.push_back(other);
    for (Collider* other : carried) Unregister(*other);
    world_.RemoveController(c.controller_);
    c.controller_ = {};
    c.id_ = {};
    EraseOne(controllers_, &c);
    for (Collider* other : carried) Register(*other);
}

// ---------------------------------------------------------------------------------------------------
// The step.

void PhysicsModule::SyncBody(BodySlot& s) {
    SceneObject& o = *s.object;
    const uint32_t version = o.TransformVersion();
    if (version == s.syncedVersion) return;
    PhysicsBody* b = s.body;
    Pose p = WorldPose(o);
    // A kinematic body sweeps the solver's bodies aside on its way, unless its object jumped there.
    if (b->isKinematic && o.JumpedAt() <= syncedTransforms_) {
        world_.MovePose(b->id_, p);
    } else {
        world_.SetPose(b->id_, p);
    }
    s.syncedVersion = version;
}

void PhysicsModule::SyncTransforms() {
    // Queries sync first; when nothing anywhere has moved since the last sync there is nothing to do.
    if (SceneObject::AnyTransformVersion() == syncedTransforms_) return;
    if (unfollowed_ > 0 || SceneObject::FollowedAncestorMoves() != syncedAncestorMoves_) {
        for (BodySlot& s : bodies_) SyncBody(s);
    } else {
        // Only the bodies whose objects moved, in the order of the full walk: the order the world is
        // told of moves decides the order of its pairs, and so the fight.
        movedSlots_.clear();
        for (const SceneObject* o : watch_.Moved()) {
            const uint32_t slot = PlacementWatch::CookieOf(*o);
            if (slot < bodies_.size() && bodies_[slot].object == o) movedSlots_.push_back(slot);
        }
        std::sort(movedSlots_.begin(), movedSlots_.end());
        for (uint32_t slot : movedSlots_) SyncBody(bodies_[slot]);
    }
    syncedAncestorMoves_ = SceneObject::FollowedAncestorMoves();
    // Layers change seldom (a piece settling, a character dying): they are looked at only when some
    // object's layer has changed since the last sync.
    const bool layersChanged = SceneObject::AnyLayerVersion() != syncedLayers_;
    for (CharacterController* c : controllers_) {
        SceneObject& o = c->Obj();
        if (layersChanged && o.Layer() != c->layer_) {
            world_.SetLayer(c->id_, o.Layer());
            c->layer_ = o.Layer();
        }
        if (o.TransformVersion() == c->controllerSyncedVersion_) continue;
        world_.SetPosition(c->controller_, o.Position());
        c->controllerSyncedVersion_ = o.TransformVersion();
    }
    if (layersChanged && unfollowedColliders_ > 0) {
        for (Collider* c : colliders_) SyncLayer(*c);
    } else if (layersChanged) {
        // In the order of the full walk (the order colliders were registered in): the world files them
        // again in the order it is told, which decides the order of its pairs.
        std::vector<Collider*>& here = relayeredColliders_;
        here.clear();
        for (SceneObject* o : watch_.Relayered()) o->GetBehaviours<Collider>(here);
        std::erase_if(here, [](const Collider* c) { return c->layerWatch_ != 1; });
        std::sort(here.begin(), here.end(),
                  [](const Collider* a, const Collider* b) { return a->registeredAt_ < b->registeredAt_; });
        for (Collider* c : here) SyncLayer(*c);
        here.clear();
    }
    // Most colliders (every bullet's) sit on their body's own object and move with it: they are not in
    // this list, so neither their objects nor they themselves are visited.
    for (Collider* c : placedColliders_) {
        SceneObject& o = c->Obj();
        if (o.TransformVersion() == c->syncedVersion_) continue;
        c->syncedVersion_ = o.TransformVersion();
        if (PhysicsBody* rb = c->body_.Get()) {
            Pose bodyPose = WorldPose(rb->Obj()), own = WorldPose(o);
            Quat inv = Quat::Inverse(bodyPose.rotation);
            world_.SetColliderPose(c->id_, {inv * (own.position - bodyPose.position), inv * own.rotation});
        } else if (!c->onController_) {
            world_.SetColliderPose(c->id_, WorldPose(o));
        }
    }
    watch_.ClearLists();
    syncedTransforms_ = SceneObject::AnyTransformVersion();
    syncedLayers_ = SceneObject::AnyLayerVersion();
}

void PhysicsModule::SyncLayer(Collider& c) {
    const int layer = c.Obj().Layer();
    if (layer == c.layer_) return;
    world_.SetLayer(c.id_, layer);  // takes effect at the next step
    c.layer_ = layer;
}

PhysicsModule::BodySlot* PhysicsModule::SlotOf(const PhysicsBody& b) {
    return b.slot_ < bodies_.size() && bodies_[b.slot_].body == &b ? &bodies_[b.slot_] : nullptr;
}

void PhysicsModule::NoteSynced(PhysicsBody& b) {
    if (BodySlot* s = SlotOf(b)) s->syncedVersion = b.Obj().TransformVersion();
}

void PhysicsModule::OnPhysicsSyncIn() {
    SyncTransforms();
}

void PhysicsModule::OnPhysicsSimulate(float dt) {
    SyncTransforms();  // what the physics-step hooks moved
    world_.Step(dt);
    // The world placed these itself: their moves need not come back to it.
    watch_.SetMuted(true);
    for (const BodyPose& moved : world_.MovedBodies()) {
        const uint32_t slot =
            moved.body.index < slotOfWorldBody_.size() ? slotOfWorldBody_[moved.body.index] : kNoSlot;
        if (slot == kNoSlot || !(bodies_[slot].id == moved.body)) continue;
        BodySlot& s = bodies_[slot];
        s.object->SetPositionAndRotation(moved.pose.position, moved.pose.rotation);
        s.syncedVersion = s.object->TransformVersion();
    }
    watch_.SetMuted(false);
    DeliverContacts();
    DeliverTriggers();
}

void PhysicsModule::DeliverContacts() {
    auto contacts = world_.Contacts();
    for (size_t i = 0; i < contacts.size(); ++i) {
        const ContactEvent e = contacts[i];
        Ref<Collider> a = Unpack<Collider>(e.userDataA), b = Unpack<Collider>(e.userDataB);
        if (!a || !b) continue;
        bool begin = e.kind == ContactEvent::Kind::Begin;
        auto side = [&](const Ref<Collider>& self, const Ref<Collider>& other, const ContactEvent& view) {
            if (!self || !other) return;
            Contact& c = scratch_;
            c.collider = other.Get();
            c.body = other->AttachedBody();
            c.other = c.body ? &c.body->Obj() : &other->Obj();
            c.relativeVelocity = view.relativeVelocity;
            c.impulse = view.impulse;
            c.normal = view.normal;
            c.points.assign(view.points.begin(), view.points.begin() + view.pointCount);
            // Handlers may trigger further contacts, which refill scratch_: they get a copy, the outermost
            // one reused so that a steady frame allocates nothing.
            Contact nested;
            const bool outermost = !delivering_;
            Contact& copy = outermost ? deliveredCopy_ : nested;
            copy = c;
            delivering_ = true;
            Ref<SceneObject> own(&self->Obj());
            PhysicsBody* selfBody = self->AttachedBody();
            Ref<SceneObject> bodyObject(selfBody ? &selfBody->Obj() : nullptr);
            HookBit bit = begin ? kHookContactBegin : kHookContactEnd;
            const char* name = begin ? "OnContactBegin" : "OnContactEnd";
            auto call = [&](Behaviour& x) {
                if (begin) {
                    x.OnContactBegin(copy);
                } else {
                    x.OnContactEnd(copy);
                }
            };
            Deliver(own, bit, name, call);
            if (bodyObject && bodyObject.Get() != own.Get()) Deliver(bodyObject, bit, name, call);
            if (outermost) delivering_ = false;
        };
        side(a, b, e);
        side(b, a, e.Flipped());
    }
}

void PhysicsModule::DeliverTriggers() {
    auto triggers = world_.Triggers();
    for (size_t i = 0; i < triggers.size(); ++i) {
        const TriggerEvent e = triggers[i];
        Ref<Collider> a = Unpack<Collider>(e.userDataA), b = Unpack<Collider>(e.userDataB);
        if (!a || !b) continue;
        bool enter = e.kind == TriggerEvent::Kind::Enter;
        auto side = [&](const Ref<Collider>& self, const Ref<Collider>& other) {
            if (!self || !other) return;
            Ref<SceneObject> own(&self->Obj());
            PhysicsBody* selfBody = self->AttachedBody();
            Ref<SceneObject> bodyObject(selfBody ? &selfBody->Obj() : nullptr);
            HookBit bit = enter ? kHookOverlapBegin : kHookOverlapEnd;
            const char* name = enter ? "OnOverlapBegin" : "OnOverlapEnd";
            auto call = [&](Behaviour& x) {
                Collider* o = other.Get();
                if (!o) return;
                if (enter) {
                    x.OnOverlapBegin(*o);
                } else {
                    x.OnOverlapEnd(*o);
                }
            };
            Deliver(own, bit, name, call);
            if (bodyObject && bodyObject.Get() != own.Get()) Deliver(bodyObject, bit, name, call);
        };
        side(a, b);
        side(b, a);
    }
}

}  // namespace engine
