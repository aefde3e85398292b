#pragma once
// The analytics bookkeeping record: first launch, sessions and play time per level, kept across runs.
// Times are local ticks (0 = not set) unless a field says kind-tagged.
#include <cstdint>

// Base of records kept in a GameSave container: when the container last loaded and saved it, as
// kind-tagged dates.
class GameSaveBase {
public:
    virtual ~GameSaveBase() = default;

    std::int64_t LastLoadTime = 0;
    std::int64_t LastSaveTime = 0;

    virtual void Init() {}
};

class AnalyticsSave : public GameSaveBase {
public:
    bool GameLauched = false;
    std::int64_t GameLauchedTime = 0;
    std::int32_t NumSessions = 0;
    std::int64_t LastOnlineTime = 0;
    std::int64_t SessionStartTime = 0;
    bool CurrentLevelStarted = false;
    std::int64_t CurrentLevelStartTime = 0;
    double CurrentLevelTotalPlaytime = 0;  // seconds played in failed attempts at the current level

    // Minutes from LastOnlineTime to now; 0 while LastOnlineTime is 0.
    double OfflineTimeMinutes(std::int64_t nowLocalTicks) const;
    // Seconds from SessionStartTime to now; 0 while SessionStartTime is 0.
    double SessionLength(std::int64_t nowLocalTicks) const;

    bool operator==(const AnalyticsSave& o) const;
};
