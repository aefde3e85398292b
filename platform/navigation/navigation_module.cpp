/*
 * Builds a navigation mesh and crowd from a loaded scene's static colliders, then drives the
 * registered agents from that crowd. Bake replaces mesh and crowd together and joins the live
 * agents again; OnNavigation steps the crowd first and then copies the results to the objects.
 * Handles belong to one crowd, so they are cleared whenever that crowd is replaced or dropped.
 */
#include "platform/navigation/navigation_module.hpp"

#include <algorithm>

#include "platform/core/log.hpp"
#include "platform/navigation/nav_agent_behaviour.hpp"
#include "platform/physics/collider.hpp"

namespace engine {

namespace {
// The navigation of the current engine: one of the engine's documented singletons.
NavigationModule* g_current = nullptr;

// The static flag passes down the tree: an unflagged child of a flagged parent still contributes
// its colliders. Triggers are left out.
void CollectObject(const SceneObject& o, bool inheritedStatic, NavMeshBuilder& builder) {
    bool isStatic = inheritedStatic || o.HasFlag(kObjectNavigationStatic);
    if (isStatic && o.ActiveInTree()) {
        Mat4 world = o.LocalToWorld();
        for (size_t i = 0; i < o.BehaviourCount(); ++i) {
            const Behaviour* b = o.BehaviourAt(i);
            if (b->Type().name == "BoxCollider") {
                auto* box = static_cast<const BoxCollider*>(b);
                if (!box->isTrigger) builder.AddBox(world, box->center, box->size);
            } else if (auto* mesh = dynamic_cast<const MeshCollider*>(b); mesh && !mesh->isTrigger) {
                std::vector<Vec3> v;
                v.reserve(mesh->vertices.size());
                // The centre is added in local space, so the object's scale and rotation apply to
                // it too: vertex x 1 with centre x 3 under a scale of 2 lands 8 from the origin
                // along the object's x axis.
                for (Vec3 p : mesh->vertices) v.push_back(world.ApplyToPoint(p + mesh->center));
                builder.AddTriangles(v, mesh->indices);
            }
        }
    }
    // Runs for non-static objects as well, because a flagged object may sit below them.
    for (size_t i = 0; i < o.ChildCount(); ++i) CollectObject(*o.Child(i), isStatic, builder);
}
}  // namespace

// Modules nest: the newest is current and the destructor restores the one before, so they must be
// destroyed in reverse order of construction.
NavigationModule::NavigationModule(Engine& engine) : engine_(engine), previous_(g_current) {
    g_current = this;
    engine_.AddModule(this);
}

NavigationModule::~NavigationModule() {
    engine_.RemoveModule(this);
    // The agents may outlive this module, and a leftover handle would otherwise be put to the
    // previous module's crowd.
    for (NavAgent* a : agents_) a->handle_ = {};
    g_current = previous_;
}

NavigationModule* NavigationModule::Current() {
    return g_current;
}

void NavigationModule::CollectGeometry(const Scene& scene, NavMeshBuilder& builder) {
    for (size_t i = 0; i < scene.RootCount(); ++i) CollectObject(*scene.Root(i), false, builder);
}

std::string NavigationModule::Bake(Scene& scene) {
    NavMeshBuilder builder;
    CollectGeometry(scene, builder);
    if (builder.TriangleCount() == 0) return {};
    NavMeshBuildSettings settings = settingsSource_ ? settingsSource_(scene) : NavMeshBuildSettings{};
    auto mesh = builder.Build(settings);
    if (!mesh) return "navigation mesh of '" + scene.Path() + "': " + mesh.error;
    auto crowd = NavCrowd::Create(mesh.value);
    if (!crowd) return "navigation crowd of '" + scene.Path() + "': " + crowd.error;
    // Members change only after both mesh and crowd were made, so a failed bake leaves the old
    // pair working.
    mesh_ = mesh.value;
    crowd_ = std::move(crowd.value);
    meshBuildIndex_ = scene.BuildIndex();
    // Agents that were walking on an older mesh join the new one where they stand.
    for (NavAgent* a : agents_) {
        // Cleared before Join, which would otherwise look up the old crowd's handle in the new
        // one. Destinations are not carried over.
        a->handle_ = {};
        if (a->IsLive()) a->Join();
    }
    return {};
}

void NavigationModule::OnSceneLoaded(Scene& scene) {
    std::string error = Bake(scene);
    if (!error.empty()) Log::Error(error);
}

void NavigationModule::OnSceneUnloaded(int buildIndex) {
    // Only the scene that supplied the mesh takes it away: with a mesh from index 2, unloading
    // index 3 changes nothing.
    if (buildIndex != meshBuildIndex_) return;
    for (NavAgent* a : agents_) a->handle_ = {};
    crowd_.reset();
    mesh_.reset();
    meshBuildIndex_ = -1;
}

void NavigationModule::Register(NavAgent& a) {
    // OnEnable registers on each enable but only OnDestroy unregisters, so repeats are expected
    // and must not add a second entry.
    if (std::find(agents_.begin(), agents_.end(), &a) == agents_.end()) agents_.push_back(&a);
}

void NavigationModule::Unregister(NavAgent& a) {
    agents_.erase(std::remove(agents_.begin(), agents_.end(), &a), agents_.end());
}

void NavigationModule::OnNavigation(float dt) {
    if (!crowd_) return;
    crowd_->Update(dt);
    for (NavAgent* a : agents_) {
        // Objects of disabled agents are not written, so other code may move them.
        if (a->handle_.IsNone() || !a->IsLive() || !crowd_->IsEnabled(a->handle_)) continue;
        SceneObject& o = a->Obj();
        o.SetPosition(crowd_->Position(a->handle_));
        if (a->updateRotation) o.SetRotation(Quat::Euler(0.0f, crowd_->Yaw(a->handle_), 0.0f));
    }
}

}  // namespace engine
