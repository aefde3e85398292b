#pragma once
// On a separately modelled garment: rebinds its skinned mesh to the skeleton of `target` by bone name
// on its first frame, so the garment deforms with the body it is worn on.
#include "platform/reflect/field_type.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/scene_object.hpp"

class JerseyBoneBreaker : public engine::Behaviour {
    ARENA_BEHAVIOUR(JerseyBoneBreaker, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<JerseyBoneBreaker>& t);

    engine::Ref<engine::SceneObject> target;

    void OnFirstFrame() override;
};
