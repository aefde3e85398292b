#include "world/obstacles/rigid_body_utils.hpp"

#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/bounds_provider.hpp"
#include "platform/scene/engine.hpp"
#include "platform/scene/scene_object.hpp"
#include "world/obstacles/rigid_body_ex.hpp"

void RigidBodyUtils::Reflect(engine::TypeBuilder<RigidBodyUtils>& t) {
    t.Operation("CreateMeshCollidersForChildren", &RigidBodyUtils::CreateMeshCollidersForChildren)
        .Operation("AddRigidBody", &RigidBodyUtils::AddRigidBody);
}

void RigidBodyUtils::AddConvexCollider(engine::SceneObject& obj) {
    engine::Bounds world;
    bool any = false;
    std::vector<engine::Renderer*> renderers;
    obj.GetComponents(renderers);
    for (engine::Renderer* r : renderers) {
        auto* provider = dynamic_cast<const engine::BoundsProvider*>(r);
        engine::Bounds b;
        if (!provider || !provider->WorldBounds(b)) continue;
        if (any) {
            world.Encapsulate(b);
        } else {
            world = b;
            any = true;
        }
    }
    if (!any) world = engine::Bounds(obj.Position(), engine::Vec3::Zero());
    auto* hull = obj.AddComponent<engine::MeshCollider>();
    hull->convex = true;
    const engine::Vec3 lo = world.Min(), hi = world.Max();
    for (int i = 0; i < 8; ++i) {
        const engine::Vec3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        // In the object's unscaled space: the collider applies the object's scale itself.
        hull->vertices.push_back(obj.InverseTransformPoint(corner));
    }
    // The vertices were set after the collider registered; rebuild it with them.
    hull->SetEnabled(false);
    hull->SetEnabled(true);
}

void RigidBodyUtils::CreateMeshCollidersForChildren() {
    for (size_t i = 0; i < Obj().ChildCount(); ++i) {
        engine::SceneObject* child = Obj().Child(i);
        if (auto* old = child->GetComponent<engine::MeshCollider>()) engine::DestroyImmediate(old);
        AddConvexCollider(*child);
    }
}

void RigidBodyUtils::AddRigidBody() {
    Obj().AddComponent<engine::Rigidbody>();
    Obj().AddComponent<RigidBodyEx>();
}
