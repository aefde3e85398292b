#pragma once
// Ties navigation to the scene graph: when a level scene has loaded (before it wakes) it bakes a
// navigation mesh from the scene's navigation-static geometry and makes a crowd on it; every frame, in
// the navigation slot, it steps the crowd and moves each enabled agent's object.
#include <functional>
#include <memory>
#include <vector>

#include "platform/navigation/nav_crowd.hpp"
#include "platform/navigation/navmesh_build_settings.hpp"
#include "platform/navigation/navmesh_builder.hpp"
#include "platform/scene/engine.hpp"

namespace engine {

class NavAgent;

class NavigationModule final : public EngineModule {
public:
    explicit NavigationModule(Engine& engine);
    ~NavigationModule() override;

    static NavigationModule* Current();

    // Where a scene's bake settings come from (the level's content settings); defaults when unset.
    void SetSettingsSource(std::function<NavMeshBuildSettings(const Scene&)> source) {
        settingsSource_ = std::move(source);
    }
    // Bakes the scene's navigation-static geometry. Returns the error text, empty on success. A scene with
    // no such geometry leaves the current mesh in place.
    std::string Bake(Scene& scene);
    // Geometry of the navigation-static objects of `scene` (box and mesh colliders).
    static void CollectGeometry(const Scene& scene, NavMeshBuilder& builder);

    NavCrowd* Crowd() { return crowd_.get(); }
    const NavMesh* Mesh() const { return mesh_.get(); }

    void OnSceneLoaded(Scene& scene) override;
    void OnSceneUnloaded(int buildIndex) override;
    void OnNavigation(float dt) override;

private:
    friend class NavAgent;
    void Register(NavAgent& a);
    void Unregister(NavAgent& a);

    Engine& engine_;
    std::shared_ptr<const NavMesh> mesh_;
    std::unique_ptr<NavCrowd> crowd_;
    int meshBuildIndex_ = -1;
    std::vector<NavAgent*> agents_;
    std::function<NavMeshBuildSettings(const Scene&)> settingsSource_;
    NavigationModule* previous_ = nullptr;
};

}  // namespace engine
