#include "world/obstacles/rigid_body_utils.hpp"

#include "platform/physics/collider.hpp"
#include "platform/physics/physics_body.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/engine.hpp"
#include "platform/scene/scene_object.hpp"
#include "world/obstacles/rigid_body_ex.hpp"

void RigidBodyUtils::Reflect(engine::TypeBuilder<RigidBodyUtils>& t) {
    t.Operation("CreateMeshCollidersForChildren", &RigidBodyUtils::CreateMeshCollidersForChildren)
        .Operation("AddRigidBody", &RigidBodyUtils::AddRigidBody);
}

void RigidBodyUtils::AddConvexCollider(engine::SceneObject& obj) {
    // The hull is the mesh's own box in the object's unscaled space (the collider applies the scale).
    engine::Bounds box(engine::Vec3::Zero(), engine::Vec3::Zero());
    if (auto* mesh = obj.GetBehaviour<engine::MeshRenderer>()) mesh->MeshBounds(box);
    // A mesh collider registers as it is added, and a triangle mesh may not move: it is added with the
    // object switched off and switched on once it is a hull.
    const bool wasActive = obj.ActiveFlag();
    obj.SetActive(false);
    auto* hull = obj.AddBehaviour<engine::MeshCollider>();
    hull->convex = true;
    const engine::Vec3 lo = box.Min(), hi = box.Max();
    for (int i = 0; i < 8; ++i) {
        hull->vertices.push_back({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
    }
    obj.SetActive(wasActive);
}

void RigidBodyUtils::CreateMeshCollidersForChildren() {
    for (size_t i = 0; i < Obj().ChildCount(); ++i) {
        engine::SceneObject* child = Obj().Child(i);
        if (auto* old = child->GetBehaviour<engine::MeshCollider>()) engine::DestroyNow(old);
        AddConvexCollider(*child);
    }
}

void RigidBodyUtils::AddRigidBody() {
    Obj().AddBehaviour<engine::PhysicsBody>();
    Obj().AddBehaviour<RigidBodyEx>();
}
