#include "services/core/core_controller.hpp"

#include "platform/core/log.hpp"
#include "platform/sdk/sdk_services.hpp"
#include "platform/text/number_text.hpp"

void CoreController::Reflect(engine::TypeBuilder<CoreController>& t) {
    t.Field("DebugBuild", &CoreController::DebugBuild);
    t.Field("AutoSave", &CoreController::AutoSave);
    t.Field("TargetFrameRate", &CoreController::TargetFrameRate);
}

void CoreController::OnCreate() {
    engine::MakePersistent(Instance().Obj());
    // The app shell reads this and paces its frames by it.
    engine::Engine::Current().TimeData().targetFrameRate = TargetFrameRate;
    if (engine::SdkServices* services = engine::SdkServices::Current()) services->GetHaptics().Init();
    if (DebugBuild)
        engine::Log::Warning(
            "<color=#62316e><b>WARNING: Core running in debug mode! Please disable before "
            "deploy.</b></color>");
}

void CoreController::Vibrate(engine::HapticKind type) {
    if (engine::SdkServices* services = engine::SdkServices::Current()) services->GetHaptics().Pulse(type);
}

// The tracking and configuration entry points are kept for the studio's other games, which forward them;
// here they do nothing but return their defaults.
void CoreController::TrackEvent(std::string_view, float) {}

void CoreController::TrackGameStarted(int levelName) {
    TrackGameStarted(engine::text::DecimalText(levelName));
}

void CoreController::TrackGameStarted(std::string_view) {}

void CoreController::TrackGameFinished(int levelNumber, bool levelComplete, float score) {
    TrackGameFinished(engine::text::DecimalText(levelNumber), levelComplete, score);
}

void CoreController::TrackGameFinished(std::string_view, bool, float) {}

float CoreController::GetConfig(std::string_view, float defaultValue) {
    return defaultValue;
}

std::string CoreController::GetConfig(std::string_view, std::string defaultValue) {
    return defaultValue;
}
