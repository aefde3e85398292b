/*
 * Copies one bend description into the renderer's shader globals each frame. GrassBendFollower
 * writes the user's position into the controller's Position0, and the controller's own OnFrame
 * then hands that centre and its four tuning values to the shader, so the follower has to run
 * first for the bend to be current. The values are global, so a second controller would overwrite
 * the first one's rather than add another bend.
 */
#include "world/grass/grass_controller.hpp"

#include "combat/control/user_player_controller.hpp"
#include "platform/render/render_module.hpp"
#include "platform/scene/engine.hpp"
#include "platform/scene/scene_object.hpp"

void GrassController::Reflect(engine::TypeBuilder<GrassController>& t) {
    t.Field("Position0", &GrassController::Position0)
        .Field("Radius", &GrassController::Radius)
        .Field("YOffset", &GrassController::YOffset)
        .Field("MaxWidth", &GrassController::MaxWidth)
        .Field("BendPower", &GrassController::BendPower);
}

void GrassController::OnFrame() {
    engine::RenderModule* render = engine::RenderModule::Current();
    if (!render) return;
    engine::ShaderGlobals& g = render->Globals();
    g.SetVector("_Position0", Position0, 0.0f);
    g.SetFloat("_Radius", Radius);
    g.SetFloat("_YOffset", YOffset);
    g.SetFloat("_MaxWidth", MaxWidth);
    g.SetFloat("_BendPower", BendPower);
}

void GrassBendFollower::OnFrame() {
    auto* controller = GetBehaviour<GrassController>();
    if (!controller) return;
    // The user's character is made after the level loads and replaced on restart: look for it again
    // only when the one we had is gone.
    if (!user) {
        auto* found = engine::Engine::Current().FindFirst<UserPlayerController>();
        if (!found) return;
        user = engine::Ref<engine::SceneObject>(&found->Obj());
    }
    // Replaces whatever centre was authored. While no user can be found the last centre stays, so
    // the bend rests where it was.
    controller->Position0 = user->Position();
}
