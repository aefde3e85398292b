/*
 * Hides the particle and camera types behind plain behaviours and scene objects, with one set of
 * functions for builds that have the renderer and one for those that do not. The second set has no
 * SetMaterial, so calls to it need the same condition.
 */
#include "ui/kit/confetti_particles.hpp"

#include <vector>

#include "platform/scene/engine.hpp"

#if ARENA_KIT_HAS_PARTICLES
#include "platform/render/camera.hpp"
#include "platform/render/particle_system.hpp"
#endif

namespace KelvaneTessal::Core::particles {

#if ARENA_KIT_HAS_PARTICLES

engine::Behaviour* FindFirst(const engine::SceneObject& root) {
    return root.FindBelow<engine::ParticleSystem>(true);
}

void Play(engine::Behaviour& system) {
    // The cast is unchecked: pass only a particle system, such as FindFirst returns.
    static_cast<engine::ParticleSystem&>(system).Play();
}

void SetMaterial(const engine::SceneObject& object, const engine::AssetRef<engine::Material>& material) {
    std::vector<engine::ParticleSystem*> systems;
    object.FindAllBelow(systems);
    for (engine::ParticleSystem* s : systems) s->SetSharedMaterial(material.Shared());
}

engine::SceneObject* MainViewObject() {
    engine::Camera* camera = engine::Camera::Main();
    return camera ? &camera->Obj() : nullptr;
}

#else

engine::Behaviour* FindFirst(const engine::SceneObject&) {
    return nullptr;
}

void Play(engine::Behaviour&) {}

engine::SceneObject* MainViewObject() {
    return engine::Engine::Current().FindTagged("MainView");
}

#endif

}  // namespace KelvaneTessal::Core::particles
