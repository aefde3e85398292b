#pragma once
// One match of the balance simulation, as the table, the JSON lines, the merge and the report read it.
// Its columns are one table (SimColumns): a new column is a field here and one line there, and every
// writer and reader of the JSON lines follows.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json_value.hpp"

namespace app {

struct SimMatch {
    int level = 0;               // 1-based, as on screen
    std::string mode = "stage";  // the rule set: "stage", "ladder" or "tokens"
    int place = 0;               // the user's final place where the rules rank everyone, else 0
    int seed = 0;
    std::string pilot = "autopilot";
    bool decided = false;  // false: the safety limit ended it, or the run crashed
    bool won = false;
    double seconds = 0.0;  // game time from the begin to the last game over
    int userKills = 0;
    int botKills = 0;
    int money = 0;  // the balance at the decision minus the balance at the begin
    std::map<std::string, int> killsByGun;
    // Per gun, the game seconds each kill took: since its killer's previous kill or the match's begin.
    std::map<std::string, double> killSecondsByGun;
    std::map<std::string, int> deathsByGun;  // the user's character's deaths, by the gun that killed it
    std::vector<std::string> errors;         // the run's error lines, each once
};

struct SimColumn {
    const char* name;
    std::function<void(const SimMatch&, engine::JsonValue&)> write;
    // Throws engine::JsonTypeError when the value has the wrong type.
    std::function<void(const engine::JsonValue&, SimMatch&)> read;
};

const std::vector<SimColumn>& SimColumns();

// One JSON object on one line, the columns in their table's order.
std::string ToJsonLine(const SimMatch& match);
// The match, or nullopt with `error` naming the column that is missing or malformed.
std::optional<SimMatch> FromJsonLine(std::string_view line, std::string& error);

// The order of a run: level, then mode, then seed. Two matches equal under it are the same match.
bool SimOrderLess(const SimMatch& a, const SimMatch& b);
bool SimSameMatch(const SimMatch& a, const SimMatch& b);

// Reads the flow's record of one match (fed line by line beside the match ledger) for what the ledger
// does not count: kills and the user's deaths by gun, and how long each kill took.
class SimKillBook {
public:
    void Feed(std::string_view line);
    void FillInto(SimMatch& match) const;

private:
    std::map<std::string, int> kills_;
    std::map<std::string, double> killSeconds_;
    std::map<std::string, int> deaths_;
    std::map<int, double> lastKillAt_;  // by the killer's place in the mode's registration order
    double matchBegunAt_ = 0.0;
};

}  // namespace app
