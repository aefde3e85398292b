/*
 * Hands the type descriptions of the drawing behaviours and the audio source to the type registry
 * in one call.
 */
#include "platform/render/render_types.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/reflect/type_info.hpp"
#include "platform/render/bone_palette_renderer.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/instanced_mesh_renderer.hpp"
#include "platform/render/light.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/text_mesh.hpp"
#include "platform/render/trail_renderer.hpp"

namespace engine {

void RegisterRenderTypes() {
    // The loop goes over pointers so that the registry is given the original descriptions, not
    // copies: type checks compare descriptions by address. A new behaviour that content should
    // name needs an entry here.
    for (const TypeInfo* t : {&TypeOf<Camera>(), &TypeOf<DirectionalLight>(), &TypeOf<MeshRenderer>(),
                              &TypeOf<BonePaletteRenderer>(), &TypeOf<InstancedMeshRenderer>(),
                              &TypeOf<SpriteRenderer>(), &TypeOf<LineRenderer>(), &TypeOf<TrailRenderer>(),
                              &TypeOf<ParticleSystem>(), &TypeOf<TextMesh>(), &TypeOf<AudioSource>()})
        TypeRegistry::Add(*t);
}

}  // namespace engine
