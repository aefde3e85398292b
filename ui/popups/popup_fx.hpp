#pragma once
// Grows a spawned effect into view from nothing while moving it to a set world height. It stays until
// its owner removes it.
#include "platform/reflect/field_type.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/scene_object.hpp"

class PopupFx : public engine::Behaviour {
    ARENA_BEHAVIOUR(PopupFx, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<PopupFx>& t);

    float Duration = 0.5f;
    // The world height it ends at (not an offset from where it appeared).
    float OffsetY = 1.0f;
    // The final uniform scale, reached in half the Duration.
    float Scale = 0.5f;

    void OnFirstFrame() override;
};
