/*
 * Restarts a fade on the images and texts below the object at each switch-on, using one template
 * for both widget types.
 */
#include "world/effects/fade_in_fx.hpp"

#include <vector>

#include "platform/scene/scene_object.hpp"
#include "platform/tween/tween_manager.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_tweens.hpp"

void FadeInFx::Reflect(engine::TypeBuilder<FadeInFx>& t) {
    t.Field("Duration", &FadeInFx::Duration).Field("Delay", &FadeInFx::Delay);
}

namespace {
template <class G>
void FadeAll(engine::SceneObject& root, float duration, float delay) {
    std::vector<G*> graphics;
    // Inactive ones too: the children's active flags are still being set while the panel's enable runs.
    root.FindAllBelow(graphics, true);
    auto& tweens = engine::TweenManager::Get();
    for (G* g : graphics) {
        // Set before the delayed tween starts, so the graphic stays transparent during Delay as
        // well.
        g->SetAlpha(0.0f);
        // A panel switched on again in mid-fade would otherwise have the old tween and the new one
        // driving the same alpha.
        tweens.Kill(g);
        engine::FadeGraphic(tweens, *g, 1.0f, duration).SetDelay(delay);
    }
}
}  // namespace

void FadeInFx::OnSwitchedOn() {
    FadeAll<engine::Image>(Obj(), Duration, Delay);
    FadeAll<engine::Text>(Obj(), Duration, Delay);
}
