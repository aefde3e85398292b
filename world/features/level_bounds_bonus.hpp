#pragma once
// A marker at the edge of a level for a future bonus (a popup when something crosses it). It does nothing
// yet; its fields are kept so levels can be authored for it.
#include "combat/popups/damage_popup.hpp"
#include "platform/reflect/field_type.hpp"
#include "platform/reflect/layer_mask.hpp"
#include "platform/scene/behaviour.hpp"

class LevelBoundsBonus : public engine::Behaviour {
    ARENA_BEHAVIOUR(LevelBoundsBonus, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<LevelBoundsBonus>& t) {
        t.Field("Layer", &LevelBoundsBonus::Layer)
            .Field("DamagePopupPrefab", &LevelBoundsBonus::DamagePopupPrefab);
    }

    engine::LayerMask Layer;
    engine::TemplateRef<DamagePopup> DamagePopupPrefab;

    void OnFirstFrame() override {}
    void OnOverlapBegin(engine::Collider& /*other*/) override {}
};
