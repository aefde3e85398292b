#pragma once
// Keeps the books of a session from the flow's record alone: fed every line the record writes, it counts
// the decided matches (won or lost by how their last game over went), the kills by the user and by the
// bots, the money gained and spent, and the length of each match in game time. The autoplay run stops on
// its count of decided matches and prints its summary; the balance table reads its per-match rows. Since
// everything comes from the record, the summary always agrees with the events written beside it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class MatchLedger {
public:
    // One match from its begin to the press that decided it (a revive keeps it going).
    struct Match {
        int level = 0;  // 0-based
        bool won = false;
        double seconds = 0.0;  // game time from the begin to the last game over
        int userKills = 0;
        int botKills = 0;
        int moneyTaken = 0;  // the balance at the decision minus the balance at the begin
        int revives = 0;
        // The rule set ("stage", "ladder", "tokens") and, for the ranked ones, the user's final place
        // (1-based; 0 when the match had no ranking).
        std::string mode = "stage";
        int place = 0;
    };

    // One line of the record, as written. Lines that are not JSON objects are ignored.
    void Feed(std::string_view line);

    int Decided() const { return static_cast<int>(matches_.size()); }
    const std::vector<Match>& Matches() const { return matches_; }
    int Won() const;
    int Lost() const { return Decided() - Won(); }
    // The level the game stands on now (0-based): the last one asked for.
    int CurrentLevel() const { return currentLevel_; }
    int Balance() const { return balance_; }
    // Every rise of the balance, every fall.
    int Collected() const { return collected_; }
    int Spent() const { return spent_; }
    double Time() const { return time_; }
    bool MatchRunning() const { return running_.has_value(); }

    // {"summary": {"levels_played": ..., "won": ..., "lost": ..., "final_level": ..., "balance": ...,
    // "collected": ..., "spent": ..., "sim_seconds": ...}}; final_level is 0-based, as in the record and the
    // save file.
    // With `lastDurableSave`, the line ends with "last_durable_save": the number of the newest
    // save_written that is on disk (0: none).
    std::string SummaryLine(double simSeconds,
                            std::optional<std::uint64_t> lastDurableSave = std::nullopt) const;

private:
    std::vector<Match> matches_;
    std::optional<Match> running_;
    double beganAt_ = 0.0;
    double lastGameOverAt_ = 0.0;
    int balanceAtBegin_ = 0;
    bool lastWin_ = false;
    int currentLevel_ = 0;
    std::string currentMode_ = "stage";
    int balance_ = 0;
    bool balanceKnown_ = false;
    int collected_ = 0;
    int spent_ = 0;
    double time_ = 0.0;
};
