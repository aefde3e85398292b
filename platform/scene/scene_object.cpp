#include "platform/scene/scene_object.hpp"

#include <algorithm>

#include "platform/core/log.hpp"
#include "platform/scene/engine.hpp"
#include "platform/scene/placement_watch.hpp"
#include "platform/scene/scene.hpp"

namespace engine {

namespace {
// Counts every placement change of every object (one of the engine's documented singletons).
uint64_t g_anyTransformVersion = 0;
uint64_t g_anyLayerVersion = 0;
uint64_t g_followedAncestorMoves = 0;
}  // namespace

uint64_t SceneObject::AnyTransformVersion() {
    return g_anyTransformVersion;
}

uint64_t SceneObject::AnyLayerVersion() {
    return g_anyLayerVersion;
}

uint64_t SceneObject::FollowedAncestorMoves() {
    return g_followedAncestorMoves;
}

SceneObject::SceneObject(std::string name, Scene* scene, SceneObject* parent, bool prototype)
    : name_(std::move(name)), prototype_(prototype), scene_(scene), parent_(parent) {
    activeInTree_ = parent ? parent->activeInTree_ : true;
    pending_ = parent ? parent->pending_ : false;
}

SceneObject::~SceneObject() {
    if (watch_) watch_->Drop(*this);
    // Behaviours go before children, so a behaviour's destructor may still look at its children.
    behaviours_.clear();
    children_.clear();
}

void SceneObject::SetTag(std::string tag) {
    tag_ = std::move(tag);
    if (!prototype_ && Engine::HasCurrent()) Engine::Current().NoteSceneChanged();
}

SceneObject* SceneObject::Create(std::string name) {
    SceneManager& scenes = Engine::Current().Scenes();
    Scene* scene = scenes.ActiveScene() ? scenes.ActiveScene() : &scenes.Persistent();
    return scene->CreateRoot(std::move(name));
}

SceneObject* SceneObject::CreateChild(std::string name) {
    std::unique_ptr<SceneObject> child(new SceneObject(std::move(name), scene_, this, prototype_));
    SceneObject* raw = child.get();
    children_.push_back(std::move(child));
    return raw;
}

void SceneObject::SetLayer(int layer) {
    const int clamped = std::clamp(layer, 0, 31);
    if (clamped != layer_) {
        ++g_anyLayerVersion;
        if (watch_) watch_->NoteRelayered(*this);
    }
    layer_ = clamped;
    ++g_anyTransformVersion;  // physics picks layer changes up in the same sync as moves
}

void SceneObject::SetActive(bool active) {
    if (activeFlag_ == active) return;
    activeFlag_ = active;
    if (prototype_ || !Engine::HasCurrent()) {
        // Prototypes run no hooks; keep the cached flags right for finds inside templates.
        std::function<void(SceneObject&)> recompute = [&](SceneObject& o) {
            o.activeInTree_ = o.activeFlag_ && (!o.parent_ || o.parent_->activeInTree_);
            for (auto& c : o.children_) recompute(*c);
        };
        recompute(*this);
        return;
    }
    Engine::Current().OnActiveChanged(*this);
}

bool SceneObject::HooksLive() const {
    return activeInTree_ && !prototype_ && !pending_ && !destroying_ && scene_ && !scene_->loading_;
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

SceneObject* SceneObject::Root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

size_t SceneObject::SiblingIndex() const {
    if (parent_) {
        for (size_t i = 0; i < parent_->children_.size(); ++i)
            if (parent_->children_[i].get() == this) return i;
    } else if (scene_) {
        for (size_t i = 0; i < scene_->roots_.size(); ++i)
            if (scene_->roots_[i].get() == this) return i;
    }
    return 0;
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

void SceneObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_) c->SetSceneRecursive(scene);
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPlacement) {
    if (parent == parent_) return;
    if (!prototype_ && Engine::HasCurrent()) Engine::Current().NoteSceneChanged();
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("Cannot parent '" + name_ + "' under its own descendant '" + parent->name_ + "'");
        return;
    }
    if (parent && parent->prototype_ != prototype_) {
        Log::Error("Cannot move '" + name_ + "' between a template and a scene");
        return;
    }
    Vec3 worldPos = Position();
    Quat worldRot = Rotation();
    Vec3 worldScale = WorldScale();

    std::unique_ptr<SceneObject> self;
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == this; });
        self = std::move(*it);
        siblings.erase(it);
    } else if (scene_) {
        self = scene_->TakeRoot(this);
    }
    if (!self) return;  // a template's root cannot be moved

    parent_ = parent;
    MarkAncestorsAboveFollowed();
    if (parent) {
        SetSceneRecursive(parent->scene_);
        parent->children_.push_back(std::move(self));
    } else {
        scene_->AddRoot(std::move(self));
    }

    if (keepWorldPlacement) {
        if (parent) {
            localPosition_ = parent->PointToLocal(worldPos);
            localRotation_ = Quat::Inverse(parent->Rotation()) * worldRot;
            Vec3 ps = parent->WorldScale();
            auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
            localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    MarkDirty();
    if (!prototype_ && Engine::HasCurrent()) Engine::Current().OnActiveChanged(*this);
}

void SceneObject::MarkDirty() {
    placedAt_ = ++g_anyTransformVersion;
    if (watch_) watch_->NoteMoved(*this);
    if (aboveFollowed_) ++g_followedAncestorMoves;
}

void SceneObject::MarkAncestorsAboveFollowed() {
    if (!(watch_ && watchCookie_ != PlacementWatch::kNoCookie) && !aboveFollowed_) return;
    // An ancestor already marked had its own ancestors marked then, and marks its new ones whenever it
    // is given a new parent, so the walk stops there.
    for (SceneObject* p = parent_; p && !p->aboveFollowed_; p = p->parent_) p->aboveFollowed_ = true;
}

void SceneObject::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkDirty();
}
void SceneObject::SetLocalRotation(Quat q) {
    localRotation_ = q.Normalized();
    MarkDirty();
}
void SceneObject::SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkDirty();
}
void SceneObject::SetLocalPositionAndRotation(Vec3 p, Quat q) {
    localPosition_ = p;
    localRotation_ = q.Normalized();
    MarkDirty();
}

// A stale world placement is brought up to date from the root down in one walk: asking each parent in
// turn (as a recursion would) walks the rest of the chain again at every level, and a bone deep in a
// character, just written by the animator, is asked this right after its whole chain moved. The fresh
// case (the common one) walks the chain once and stores nothing.
namespace {
constexpr int kChainMax = 32;  // deeper chains (none in the game) take the recursive way

// This object and its ancestors, nearest first; 0 when the chain is deeper than kChainMax.
int CollectChain(const SceneObject* o, const SceneObject* (&chain)[kChainMax]) {
    int n = 0;
    for (; o; o = o->Parent()) {
        if (n == kChainMax) return 0;
        chain[n++] = o;
    }
    return n;
}

}  // namespace

const Mat4& SceneObject::LocalToWorld() const {
    const uint64_t at = PlacedAt();
    if (at == worldMatrixAt_) return localToWorld_;
    const SceneObject* chain[kChainMax];
    const int n = CollectChain(this, chain);
    if (n == 0) {
        localToWorld_ =
            parent_->LocalToWorld().ComposeAffine(Mat4::TRS(localPosition_, localRotation_, localScale_));
        worldMatrixAt_ = at;
        return localToWorld_;
    }
    uint64_t above = 0;  // the latest stamp from the root down to the current object
    const Mat4* parentWorld = nullptr;
    for (int i = n - 1; i >= 0; --i) {
        const SceneObject& o = *chain[i];
        above = std::max(above, o.placedAt_);
        if (above != o.worldMatrixAt_) {
            const Mat4 local = Mat4::TRS(o.localPosition_, o.localRotation_, o.localScale_);
            o.localToWorld_ = parentWorld ? parentWorld->ComposeAffine(local) : local;
            o.worldMatrixAt_ = above;
        }
        parentWorld = &o.localToWorld_;
    }
    return localToWorld_;
}

Quat SceneObject::Rotation() const {
    if (!parent_) return localRotation_;
    const uint64_t at = PlacedAt();
    if (at == worldRotationAt_) return worldRotation_;
    const SceneObject* chain[kChainMax];
    const int n = CollectChain(this, chain);
    if (n == 0) {
        worldRotation_ = parent_->Rotation() * localRotation_;
        worldRotationAt_ = at;
        return worldRotation_;
    }
    // The root's world rotation is its local one and is never kept.
    uint64_t above = chain[n - 1]->placedAt_;
    Quat parentWorld = chain[n - 1]->localRotation_;
    for (int i = n - 2; i >= 0; --i) {
        const SceneObject& o = *chain[i];
        above = std::max(above, o.placedAt_);
        if (above != o.worldRotationAt_) {
            o.worldRotation_ = parentWorld * o.localRotation_;
            o.worldRotationAt_ = above;
        }
        parentWorld = o.worldRotation_;
    }
    return worldRotation_;
}

Vec3 SceneObject::WorldScale() const {
    return parent_ ? Vec3::Scale(parent_->WorldScale(), localScale_) : localScale_;
}

void SceneObject::SetPosition(Vec3 p) {
    SetLocalPosition(parent_ ? parent_->PointToLocal(p) : p);
}

void SceneObject::JumpTo(Vec3 p) {
    SetPosition(p);
    jumpedAt_ = placedAt_;
}

void SceneObject::SetRotation(Quat q) {
    SetLocalRotation(parent_ ? Quat::Inverse(parent_->Rotation()) * q : q);
}

void SceneObject::SetPositionAndRotation(Vec3 p, Quat q) {
    if (parent_) {
        SetLocalPositionAndRotation(parent_->PointToLocal(p), Quat::Inverse(parent_->Rotation()) * q);
    } else {
        SetLocalPositionAndRotation(p, q);
    }
}

void SceneObject::LookAt(Vec3 worldPoint, Vec3 worldUp) {
    Vec3 d = worldPoint - Position();
    if (d.SqrLength() < 1e-12f) return;
    SetRotation(Quat::FacingRotation(d, worldUp));
}

void SceneObject::Rotate(Vec3 eulerDegrees, Space space) {
    Quat r = Quat::Euler(eulerDegrees);
    if (space == Space::Self) {
        SetLocalRotation(localRotation_ * r);
    } else {
        SetRotation(r * Rotation());
    }
}

void SceneObject::RotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat q = Quat::AngleAxis(degrees, axis);
    SetPositionAndRotation(point + q * (Position() - point), q * Rotation());
}

void SceneObject::Translate(Vec3 delta, Space space) {
    SetPosition(Position() + (space == Space::Self ? DirectionToWorld(delta) : delta));
}

Behaviour* SceneObject::Attach(std::unique_ptr<Behaviour> behaviour) {
    Behaviour* raw = behaviour.get();
    raw->object_ = this;
    raw->hookMask_ = raw->Type().hookMask;
    behaviours_.push_back(std::move(behaviour));
    if (!prototype_ && Engine::HasCurrent()) Engine::Current().OnAttached(*raw);
    return raw;
}

Behaviour* SceneObject::AddBehaviour(const TypeInfo& type) {
    if (!type.create) {
        Log::Error("Cannot add '" + type.name + "' to '" + name_ + "': the type is abstract");
        return nullptr;
    }
    return Attach(type.create());
}

}  // namespace engine
