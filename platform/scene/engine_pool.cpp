// Engine::Spawn and the parking of spawned copies (see ObjectPool).
#include <algorithm>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/scene/engine.hpp"

namespace engine {

namespace {

// MakeCopy copies only the behaviours it can make; a copy matches its template when it still has
// exactly those, of the same types in the same order, and the same children, all the way down.
bool SameShape(const SceneObject& src, const SceneObject& copy) {
    size_t j = 0;
    for (size_t i = 0; i < src.BehaviourCount(); ++i) {
        const TypeInfo& type = src.BehaviourAt(i)->Type();
        if (!type.create) continue;
        if (j >= copy.BehaviourCount() || &copy.BehaviourAt(j)->Type() != &type) return false;
        ++j;
    }
    if (j != copy.BehaviourCount() || src.ChildCount() != copy.ChildCount()) return false;
    for (size_t i = 0; i < src.ChildCount(); ++i)
        if (!SameShape(*src.Child(i), *copy.Child(i))) return false;
    return true;
}

// The objects and behaviours of a tree: what a reuse of a copy of it maps, one by one.
size_t PartsOf(const SceneObject& o) {
    size_t n = 1 + o.BehaviourCount();
    for (size_t i = 0; i < o.ChildCount(); ++i) n += PartsOf(*o.Child(i));
    return n;
}

}  // namespace

ObjectPool* Engine::FindPool(const ObjectTemplate& source) const {
    for (const auto& p : pools_)
        if (p->source_.get() == &source) return p.get();
    return nullptr;
}

void Engine::ReservePool(const std::shared_ptr<ObjectTemplate>& source, size_t count) {
    if (!source) return;
    ObjectPool* pool = FindPool(*source);
    if (!pool) pool = pools_.emplace_back(std::make_unique<ObjectPool>(source)).get();
    if (pool->parked_.size() >= count) return;
    // The first reuse then finds its scratch ready too.
    const size_t parts = PartsOf(source->Root());
    pool->map_.Reserve(parts);
    pool->made_.reserve(parts);
    // All are made before any is parked, so that the modules see as many copies at once as there will
    // be in the burst, and keep that much room (the physics world its bodies) for it. A copy whose hooks
    // changed its shape is not parked: it is simply destroyed.
    std::vector<SceneObject*> made;
    made.reserve(count - pool->parked_.size());
    while (pool->parked_.size() + made.size() < count) {
        SceneObject* copy = MakeCopy(source->Root());
        if (!copy) break;
        copy->pool_ = pool;
        made.push_back(copy);
    }
    pool->copiesMade_ += made.size();
    pool->KeepRoomFor(pool->copiesMade_);
    KeepCountdownRoom(made.size());
    for (SceneObject* copy : made) DestroyObjectNow(*copy);
}

SceneObject* Engine::Spawn(const std::shared_ptr<ObjectTemplate>& source, SceneObject* parent,
                           std::optional<Vec3> position, std::optional<Quat> rotation) {
    if (!source) return nullptr;
    if (parent && (parent->prototype_ || parent->destroying_)) {
        Log::Error("Spawn of '" + source->Root().Name() + "': the parent '" + parent->Name() +
                   "' is a template object or being destroyed");
        return nullptr;
    }
    ObjectPool* pool = FindPool(*source);
    if (!pool) pool = pools_.emplace_back(std::make_unique<ObjectPool>(source)).get();
    ++pool->spawned_;
    if (pool->parked_.empty()) {
        SceneObject* made = MakeCopy(source->Root(), parent, position, rotation);
        if (made) {
            made->pool_ = pool;
            pool->KeepRoomFor(++pool->copiesMade_);
            KeepCountdownRoom(1);
        }
        return made;
    }

    // Pass one, as MakeCopy's: the parked copy takes the template's values back, then the references
    // into the template are pointed into the copy.
    std::unique_ptr<SceneObject> copy = std::move(pool->parked_.back());
    pool->parked_.pop_back();
    ++pool->reused_;
    const SceneObject& src = source->Root();
    pool->map_.Clear();
    pool->made_.clear();
    ResetCopy(src, *copy, *pool);
    // A copy is named after its template; a pooled copy usually still is, so reuse renames nothing.
    if (copy->name_ != src.Name()) copy->name_ = src.Name();
    pool->map_.Seal();
    for (Behaviour* b : pool->made_)
        for (const FieldInfo& f : b->Type().fields) f.type->Remap(f.Address(b), pool->map_);

    // Place it where a new copy would go.
    SceneObject* raw = copy.get();
    raw->parent_ = parent;
    raw->MarkAncestorsAboveFollowed();
    if (parent) {
        raw->SetSceneRecursive(parent->scene_);
        parent->children_.push_back(std::move(copy));
    } else {
        Scene* scene = scenes_.ActiveScene() ? scenes_.ActiveScene() : &scenes_.Persistent();
        scene->AddRoot(std::move(copy));
    }
    raw->MarkDirty();
    if (position) raw->SetPosition(*position);
    if (rotation) raw->SetRotation(*rotation);

    // Pass two: active flags, then creation and enable hooks in hierarchy order, as for a new copy.
    auto settle = [](auto& self, SceneObject& o) -> void {
        o.pending_ = false;
        o.activeInTree_ = o.activeFlag_ && (!o.parent_ || o.parent_->activeInTree_);
        for (auto& c : o.children_) self(self, *c);
    };
    settle(settle, *raw);
    NoteSceneChanged();
    WakeTree(*raw);
    return raw;
}

void Engine::ResetCopy(const SceneObject& src, SceneObject& dst, ObjectPool& pool) {
    NoteSceneChanged();
    if (dst.parent_) dst.name_ = src.name_;  // the root keeps its own name (its template's)
    dst.tag_ = src.tag_;
    dst.SetLayer(src.layer_);
    dst.flags_ = src.flags_;
    dst.activeFlag_ = src.activeFlag_;
    dst.localPosition_ = src.localPosition_;
    dst.localRotation_ = src.localRotation_;
    dst.localScale_ = src.localScale_;
    pool.map_.Add(src.Id(), dst.Id());
    size_t j = 0;
    for (size_t i = 0; i < src.behaviours_.size(); ++i) {
        const Behaviour& sb = *src.behaviours_[i];
        const TypeInfo& type = sb.Type();
        if (!type.create) continue;
        std::unique_ptr<Behaviour>& slot = dst.behaviours_[j++];
        if (!slot->ResetForReuse()) {
            std::unique_ptr<Behaviour> fresh = type.create();
            fresh->object_ = &dst;
            fresh->hookMask_ = type.hookMask;
            slot = std::move(fresh);
        }
        Behaviour& b = *slot;
        b.enabled_ = sb.enabled_;
        for (const FieldInfo& f : type.fields) f.type->Copy(f.Address(&b), f.Address(&sb));
        pool.map_.Add(sb.Id(), b.Id());
        pool.made_.push_back(&b);
    }
    for (size_t i = 0; i < src.children_.size(); ++i) ResetCopy(*src.children_[i], *dst.children_[i], pool);
}

void Engine::Park(std::unique_ptr<SceneObject> copy, ObjectPool& pool) {
    NoteSceneChanged();
    // A copy whose shape changed while it lived (a child or behaviour added or removed) is freed.
    if (!SameShape(pool.source_->Root(), *copy)) return;
    // From here on the copy is, to everyone outside it, destroyed: new ids for all it holds.
    auto park = [this](auto& self, SceneObject& o) -> void {
        o.RenewId();
        o.destroying_ = false;
        o.pending_ = true;
        o.activeInTree_ = false;
        o.scene_ = nullptr;
        for (auto& b : o.behaviours_) {
            b->RenewId();
            b->destroying_ = false;
            b->created_ = false;
            b->started_ = false;
            b->enabledState_ = false;
            b->hookMask_ = b->Type().hookMask;  // frame hooks stopped in its last life come back
            for (int k = 0; k < kListKinds; ++k) ListRemove(static_cast<ListKind>(k), *b);
        }
        for (auto& c : o.children_) self(self, *c);
    };
    park(park, *copy);
    copy->parent_ = nullptr;
    pool.parked_.push_back(std::move(copy));
}

}  // namespace engine
