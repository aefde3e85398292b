#include "core/camera/disable_on_game_over.hpp"

#include "core/base_game_mode.hpp"
#include "platform/core/log.hpp"
#include "platform/scene/engine.hpp"

void DisableOnGameOver::OnFirstFrame() {
    auto* mode = engine::FindFirst<BaseGameMode>();
    if (mode == nullptr) {
        // Nothing will ever end here; stay visible rather than guess.
        engine::Log::Warning("DisableOnGameOver on '" + Obj().Name() +
                             "': no game mode in the loaded scenes");
        return;
    }
    // Never removed: the subscription ends with the level, as the object does.
    mode->OnGameOver.Subscribe(this, &DisableOnGameOver::OnGameOver);
}

void DisableOnGameOver::OnGameOver(Player*, bool) {
    Obj().SetActive(false);
}
