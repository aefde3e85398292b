#pragma once
// The studio's core services: asks the platform for the frame rate when created, plays haptic pulses
// through one static Vibrate, and offers tracking and configuration entry points that in this game only
// return their defaults.
#include <string>
#include <string_view>

#include "platform/sdk/haptics.hpp"
#include "util/singleton.hpp"

class CoreController : public Singleton<CoreController> {
    ARENA_BEHAVIOUR(CoreController, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<CoreController>& t);

    bool DebugBuild = true;                            // logs a warning at creation
    bool AutoSave = true;                              // read by nothing
    int TargetFrameRate = 60;                          // asked of the platform at creation
    static constexpr bool autoSaveSubscribed = false;  // nothing subscribes; kept for its readers

    void OnCreate() override;

    // Plays the haptics package's pulse of that kind; works without a CoreController object.
    static void Vibrate(engine::HapticKind type);

    static void TrackEvent(std::string_view name, float value);
    static void TrackGameStarted(int levelName);
    static void TrackGameStarted(std::string_view levelName);
    static void TrackGameFinished(int levelNumber, bool levelComplete, float score);
    static void TrackGameFinished(std::string_view levelNumber, bool levelComplete, float score);

    static float GetConfig(std::string_view key, float defaultValue);
    static std::string GetConfig(std::string_view key, std::string defaultValue);
};
