#include "ui/kit/loading_screen.hpp"

#include "platform/tween/tween_manager.hpp"
#include "platform/ui/ui_tweens.hpp"

namespace KelvaneTessal::Core {

void LoadingScreen::Reflect(engine::TypeBuilder<LoadingScreen>& t) {
    t.Field("screenBase", &LoadingScreen::screenBase);
}

void LoadingScreen::OnFirstFrame() {
    // Hidden for the first second, so a quick load does not flash the panel.
    screenBase->SetAlpha(0.0f);
    engine::FadeCanvasGroup(engine::TweenManager::Get(), *screenBase, 1.0f, 0.5f).SetDelay(1.0f);
}

}  // namespace KelvaneTessal::Core
