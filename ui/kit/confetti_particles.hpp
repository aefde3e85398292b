#pragma once
// The UI root's reach into the particle effects it plays (the confetti): finding the first particle
// system below an object, playing it, giving its renderers a material, and the main camera's object. Kept
// in one place so the root does not depend on how the renderer is put together; in a build without the
// renderer there are no particle systems or materials, nothing is found and playing does nothing.
#include "platform/reflect/asset.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/scene_object.hpp"

#if __has_include("platform/render/particle_system.hpp")
#include "platform/render/material.hpp"
#define ARENA_KIT_HAS_PARTICLES 1
#else
#define ARENA_KIT_HAS_PARTICLES 0
#endif

namespace KelvaneTessal::Core::particles {

// The first particle system on `root` or below, inactive ones included, depth first; null if none.
engine::Behaviour* FindFirst(const engine::SceneObject& root);
void Play(engine::Behaviour& system);
#if ARENA_KIT_HAS_PARTICLES
// Every particle renderer on `object` and its active descendants draws with `material`.
void SetMaterial(const engine::SceneObject& object, const engine::AssetRef<engine::Material>& material);
#endif
// The main camera's object: the first active object tagged "MainView" (or the renderer's main camera).
engine::SceneObject* MainViewObject();

}  // namespace KelvaneTessal::Core::particles
