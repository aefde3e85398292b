/*
 * Passes the type description of each listed behaviour to the registry, then calls on the
 * interface and render layers to register theirs.
 */
#include "platform/runtime/engine_types.hpp"

#include "platform/ai/behaviour_tree.hpp"
#include "platform/animation/animator.hpp"
#include "platform/animation/skinned_mesh_renderer.hpp"
#include "platform/camera/camera_brain.hpp"
#include "platform/camera/virtual_camera.hpp"
#include "platform/navigation/nav_agent_behaviour.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_body.hpp"
#include "platform/reflect/type_info.hpp"
#include "platform/render/render_types.hpp"
#include "platform/scene/destroy_after.hpp"
#include "platform/tween/tween_animation.hpp"
#include "platform/ui/ui_types.hpp"

namespace engine {

void RegisterEngineTypes() {
    // TypeOf returns a reference to a static description built on first use, so these pointers
    // outlive the temporary list. Building one also runs the class's Reflect, if it has one.
    // ARENA_BEHAVIOUR alone registers nothing: a new type has to be listed here.
    for (const TypeInfo* t : {&TypeOf<PhysicsBody>(), &TypeOf<BoxCollider>(), &TypeOf<SphereCollider>(),
                              &TypeOf<CapsuleCollider>(), &TypeOf<MeshCollider>(),
                              &TypeOf<CharacterController>(), &TypeOf<NavAgent>(), &TypeOf<BehaviourTree>(),
                              &TypeOf<Animator>(), &TypeOf<SkinnedMeshRenderer>(), &TypeOf<VirtualCamera>(),
                              &TypeOf<CameraBrain>(), &TypeOf<TweenAnimation>(), &TypeOf<DestroyAfter>()})
        TypeRegistry::Add(*t);
    RegisterUiTypes();
    RegisterRenderTypes();
}

}  // namespace engine
