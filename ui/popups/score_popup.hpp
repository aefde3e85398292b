#pragma once
// Writes a score gained as "+N" into its text, for authored layouts.
#include <cstdint>

#include "platform/reflect/field_type.hpp"
#include "platform/render/text_mesh.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/scene_object.hpp"

class ScorePopup : public engine::Behaviour {
    ARENA_BEHAVIOUR(ScorePopup, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<ScorePopup>& t);

    engine::Ref<engine::TextMesh> textfield;

    void SetScore(int32_t value);
};
