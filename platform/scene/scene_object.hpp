#pragma once
// A node of the scene graph: name, active flag, tag, layer, a transform (parent, ordered children, local
// position/rotation/scale) and the behaviours attached to it. Objects are owned by their parent, roots by
// their scene (or by a template, for the prototypes that MakeCopy copies); nothing else owns them.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.hpp"
#include "platform/math/math.hpp"
#include "platform/scene/behaviour.hpp"

namespace engine {

class Scene;
class ObjectTemplate;
class ObjectPool;
class PlacementWatch;

enum class Space { Self, World };

enum ObjectFlags : uint32_t {
    kObjectNavigationStatic = 1u << 0,  // baked into the level's navigation mesh
    kObjectHideInDump = 1u << 1,
    // Placed only for the picture (a bone an animator poses only while a camera sees it): where it is
    // is not part of the game's state, and a window run and a headless one may disagree on it.
    kObjectPlacedForThePicture = 1u << 2,
};

class SceneObject final : public Object {
public:
    ~SceneObject() override;

    // A new empty root object in the active scene (or the persistent place before any scene is loaded).
    static SceneObject* Create(std::string name = "Object");
    // A new empty child, in this object's scene or template.
    SceneObject* CreateChild(std::string name = "Object");

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag);
    bool HasTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer);
    uint32_t Flags() const { return flags_; }
    void SetFlags(uint32_t flags) { flags_ = flags; }
    bool HasFlag(ObjectFlags f) const { return (flags_ & f) != 0; }

    bool ActiveFlag() const { return activeFlag_; }
    bool ActiveInTree() const { return activeInTree_; }
    void SetActive(bool active);

    Scene* GetScene() const { return scene_; }
    bool IsPrototype() const { return prototype_; }
    bool IsBeingDestroyed() const { return destroying_; }
    // The pool a spawned copy's root goes back to when it is destroyed (nullptr for everything else).
    ObjectPool* Pool() const { return pool_; }

    // --- hierarchy ---
    SceneObject* Parent() const { return parent_; }
    size_t ChildCount() const { return children_.size(); }
    SceneObject* Child(size_t i) const { return children_[i].get(); }
    SceneObject* FindChild(std::string_view name) const;  // direct children, by name
    SceneObject* Root();
    size_t SiblingIndex() const;
    // Reparents; keeps the world placement when asked, else keeps the local values. nullptr = scene root.
    void SetParent(SceneObject* parent, bool keepWorldPlacement = true);
    bool IsChildOf(const SceneObject& ancestor) const;

    // --- transform ---
    Vec3 LocalPosition() const { return localPosition_; }
    Quat LocalRotation() const { return localRotation_; }
    Vec3 LocalScale() const { return localScale_; }
    Vec3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat q);
    void SetLocalScale(Vec3 s);
    void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }
    void SetLocalPositionAndRotation(Vec3 p, Quat q);

    Vec3 Position() const { return LocalToWorld().GetPosition(); }
    Quat Rotation() const;
    Vec3 WorldScale() const;
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetPosition(Vec3 p);
    void SetRotation(Quat q);
    void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
    void SetPositionAndRotation(Vec3 p, Quat q);
    // Places the object at a world position in one jump rather than a move (a respawn, a knock-back
    // warp): whatever follows its placement, a kinematic body say, arrives there without travelling
    // the way between, so nothing on that way is swept aside at the speed the jump would imply.
    void JumpTo(Vec3 p);
    // When this object or an ancestor last jumped, on the AnyTransformVersion() count (0: never).
    uint64_t JumpedAt() const { return LatestOnTheWayUp(&SceneObject::jumpedAt_); }

    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }
    void SetForward(Vec3 f) { SetRotation(Quat::FacingRotation(f)); }

    void LookAt(Vec3 worldPoint, Vec3 worldUp = Vec3::Up());
    void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
    void RotateAround(Vec3 point, Vec3 axis, float degrees);
    void Translate(Vec3 delta, Space space = Space::Self);

    Vec3 PointToWorld(Vec3 p) const { return LocalToWorld().ApplyToPoint(p); }
    Vec3 PointToLocal(Vec3 p) const { return WorldToLocal().ApplyToPoint(p); }
    Vec3 DirectionToWorld(Vec3 d) const { return Rotation() * d; }
    Vec3 DirectionToLocal(Vec3 d) const { return Quat::Inverse(Rotation()) * d; }
    Vec3 VectorToWorld(Vec3 v) const { return LocalToWorld().ApplyToVector(v); }
    Vec3 VectorToLocal(Vec3 v) const { return WorldToLocal().ApplyToVector(v); }
    const Mat4& LocalToWorld() const;
    Mat4 WorldToLocal() const { return LocalToWorld().Inverse(); }
    // Changes every time this object's world placement may have changed (own or an ancestor's move).
    uint32_t TransformVersion() const { return static_cast<uint32_t>(PlacedAt()); }
    // Goes up whenever any object's placement or layer changes, so a system can skip a sync when nothing
    // moved.
    static uint64_t AnyTransformVersion();
    // Goes up whenever any object's layer changes.
    static uint64_t AnyLayerVersion();
    // Goes up whenever an object above one that a PlacementWatch follows moves.
    static uint64_t FollowedAncestorMoves();

    // --- behaviours ---
    template <class T>
    T* AddBehaviour() {
        return static_cast<T*>(Attach(std::make_unique<T>()));
    }
    Behaviour* AddBehaviour(const TypeInfo& type);
    size_t BehaviourCount() const { return behaviours_.size(); }
    Behaviour* BehaviourAt(size_t i) const { return behaviours_[i].get(); }

    template <class T>
    T* GetBehaviour() const {
        for (const auto& b : behaviours_)
            if (auto* t = detail::AsKind<T>(b.get()); t && !b->destroying_) return t;
        return nullptr;
    }
    template <class T>
    void GetBehaviours(std::vector<T*>& out) const {
        for (const auto& b : behaviours_)
            if (auto* t = detail::AsKind<T>(b.get()); t && !b->destroying_) out.push_back(t);
    }
    // Depth-first, this object first; inactive objects only when asked.
    template <class T>
    T* FindBelow(bool includeInactive = false) const {
        if (!includeInactive && !activeInTree_ && !prototype_) return nullptr;
        if (T* t = GetBehaviour<T>()) return t;
        for (const auto& c : children_)
            if (T* t = c->FindBelow<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void FindAllBelow(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInTree_ && !prototype_) return;
        GetBehaviours<T>(out);
        for (const auto& c : children_) c->FindAllBelow<T>(out, includeInactive);
    }
    // This object first, then its ancestors.
    template <class T>
    T* FindAbove() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (T* t = o->GetBehaviour<T>()) return t;
        return nullptr;
    }

private:
    friend class Engine;
    friend class Scene;
    friend class ObjectTemplate;
    friend class PlacementWatch;

    SceneObject(std::string name, Scene* scene, SceneObject* parent, bool prototype);
    Behaviour* Attach(std::unique_ptr<Behaviour> behaviour);
    void MarkDirty();
    // When a watch follows this object's placement, or one below it, marks its ancestors as having one
    // below them (see PlacementWatch); called whenever that may have become so (a cookie, a new parent).
    void MarkAncestorsAboveFollowed();
    void SetSceneRecursive(Scene* scene);
    // True when hooks may run for this object: active, live (not a prototype, not mid-build).
    bool HooksLive() const;

    std::string name_;
    std::string tag_ = "NoTag";
    int layer_ = 0;
    uint32_t flags_ = 0;
    bool activeFlag_ = true;
    bool activeInTree_ = true;
    bool prototype_ = false;
    bool pending_ = false;  // being built by MakeCopy: hooks wait until the copy is complete
    bool destroying_ = false;
    Scene* scene_ = nullptr;
    ObjectPool* pool_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;

    // A move stamps only the object moved, with the process-wide change counter; the latest stamp on the
    // way up is when its world placement last changed. So a move costs the same however many objects
    // hang below (a bone written by the animator re-marked its whole subtree before).
    uint64_t PlacedAt() const { return LatestOnTheWayUp(&SceneObject::placedAt_); }
    // The latest of a stamp on this object and its ancestors.
    uint64_t LatestOnTheWayUp(uint64_t SceneObject::*stamp) const {
        uint64_t at = this->*stamp;
        for (const SceneObject* p = parent_; p; p = p->parent_) at = std::max(at, p->*stamp);
        return at;
    }
    // The walk up a chain reads parent_ and placedAt_ of each ancestor; a move writes placedAt_ and asks
    // whether anyone follows the object; the cached world placement is checked against placedAt_. All
    // of it shares one cache line: the object is aligned to one, and these come first in it.
    alignas(64) SceneObject* parent_ = nullptr;
    uint64_t placedAt_ = 0;
    mutable uint64_t worldMatrixAt_ = ~uint64_t{0};  // PlacedAt() when localToWorld_ was worked out
    // The world rotation is kept the same way: bones and IK ask for it many times a frame, and working it
    // out walks every ancestor.
    mutable uint64_t worldRotationAt_ = ~uint64_t{0};
    // Who follows this object's placement, if anyone (see PlacementWatch), and its place in the
    // watch's lists.
    PlacementWatch* watch_ = nullptr;
    uint32_t watchCookie_ = ~0u;
    uint32_t watchListed_ = ~0u;
    uint32_t watchRelayered_ = ~0u;
    uint32_t watchIndex_ = 0;
    uint16_t watchRefs_ = 0;
    bool aboveFollowed_ = false;  // some object below is followed (kept once set)
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::One();
    mutable Quat worldRotation_;
    uint64_t jumpedAt_ = 0;
    mutable Mat4 localToWorld_;
};

template <class T>
T* Behaviour::GetBehaviour() const {
    return object_->GetBehaviour<T>();
}

}  // namespace engine
