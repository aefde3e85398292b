/*
 * On the first frame sets the global audio pause to Pause, false included.
 */
#include "core/camera/audio_controller.hpp"

#include "platform/audio/audio_system.hpp"

void AudioController::Reflect(engine::TypeBuilder<AudioController>& t) {
    t.Field("Pause", &AudioController::Pause);
}

void AudioController::OnFirstFrame() {
    engine::SetAudioPaused(Pause);
}
