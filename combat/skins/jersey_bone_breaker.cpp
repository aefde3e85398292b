/*
 * Runs once, on the garment's first frame: it indexes by name the bones used by the meshes below
 * the target skeleton, then builds a new bone list for the garment from that index and hands it
 * over in one call.
 */
#include "combat/skins/jersey_bone_breaker.hpp"

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/animation/skinned_mesh_renderer.hpp"
#include "platform/core/log.hpp"

void JerseyBoneBreaker::Reflect(engine::TypeBuilder<JerseyBoneBreaker>& t) {
    t.Field("target", &JerseyBoneBreaker::target);
}

void JerseyBoneBreaker::OnFirstFrame() {
    auto* garment = GetBehaviour<engine::SkinnedMeshRenderer>();
    engine::SceneObject* skeleton = target.Get();
    if (garment == nullptr || skeleton == nullptr) {
        engine::Log::Warning("JerseyBoneBreaker on '" + Obj().Name() +
                             (garment == nullptr ? "': no skinned mesh renderer on the garment"
                                                 : "': no target skeleton set"));
        return;
    }
    std::vector<engine::SkinnedMeshRenderer*> bodies;
    skeleton->FindAllBelow(bodies);
    std::unordered_map<std::string, engine::Ref<engine::SceneObject>> byName;
    for (const engine::SkinnedMeshRenderer* body : bodies)
        for (const engine::Ref<engine::SceneObject>& bone : body->Bones)
            if (const engine::SceneObject* b = bone.Get()) byName.try_emplace(b->Name(), bone);  // first wins

    // Slot i of the new list replaces the garment's bone i, because skin weights refer to bones by
    // position. A bone without a namesake therefore keeps its slot as an empty reference; leaving
    // it out would shift the bones after it.
    std::vector<engine::Ref<engine::SceneObject>> bound(garment->Bones.size());
    for (size_t i = 0; i < garment->Bones.size(); ++i) {
        const engine::SceneObject* own = garment->Bones[i].Get();
        const std::string name = own != nullptr ? own->Name() : std::string();
        auto it = byName.find(name);
        if (it != byName.end())
            bound[i] = it->second;
        else
            engine::Log::Debug("Unable to map bone \"" + name + "\" to target skeleton.");
    }
    garment->SetBones(std::move(bound));
}
