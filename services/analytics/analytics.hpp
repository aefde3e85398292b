#pragma once
// The game's analytics: turns game moments (first launch, sessions, level start, failure and completion,
// money earned and spent) into events of the analytics SDK, and keeps the bookkeeping those events need
// across restarts (first-launch time, session count, offline time, play time per level) in the
// "analytics" record. With Debug set it sends nothing and writes each event to the log as a coloured
// rich-text line instead.
//
// Session events stop for good after 100 ended sessions. After Clear the bookkeeping file is gone and the
// wrapper holds no record until the next start: the events that need the record are not sent until
// then; money events, which need none, still are.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "progress/save/analytics_save.hpp"
#include "progress/save/game_save.hpp"
#include "util/singleton.hpp"

class Analytics : public Singleton<Analytics> {
    ARENA_BEHAVIOUR(Analytics, engine::Behaviour)
public:
    static constexpr std::string_view kSaveName = "analytics";
    static constexpr std::int32_t kMaxSessions = 100;

    static void Reflect(engine::TypeBuilder<Analytics>& t);

    // Log events instead of sending them; set in the editor only.
    bool Debug = false;

    // Start-up, before the first scene: makes sure the singleton exists with its record loaded (reaching
    // Instance creates it, which reports the first launch).
    static void LoadOnStartup();

    // Level indices are 0-based.
    void LevelStarted(int level);
    void LevelFailed(int level);
    void LevelCompleted(int level);
    // Non-positive amounts are dropped.
    void AddMoney(int amount, std::string_view currency, std::string_view type, std::string_view id);
    void SpendMoney(int amount, std::string_view currency, std::string_view type, std::string_view id);

    void GameLaunched();
    void SessionStarted();
    void SessionEnded();
    // Deletes the bookkeeping file and drops the container.
    void Clear();

    // The container; null after Clear.
    GameSave<AnalyticsSave>* SaveContainer() const { return save.get(); }
    // Whether this run sent the first-launch event.
    bool LaunchedFirstTimeThisRun() const { return firstLaunchThisRun_; }

    void OnCreate() override;
    void OnFocusChanged(bool focused) override;
    void OnQuit() override;

private:
    AnalyticsSave* Record() const { return save ? save->Data() : nullptr; }
    void EnsureContainer();
    void SaveRecord();
    void Design(std::string_view eventId, std::string_view logLine);
    void Design(std::string_view eventId, double value, std::string_view logLine);

    std::unique_ptr<GameSave<AnalyticsSave>> save;
    std::int64_t currentLevelStartTime = 0;  // local ticks of the latest level start in this run
    bool firstLaunchThisRun_ = false;
};
