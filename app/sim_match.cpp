/*
 * Turns a match record into a JSON line and back, and tallies kills from event lines. One column
 * table drives both ToJsonLine and FromJsonLine, so the writer and the reader cannot drift apart.
 * SimKillBook works separately: it is fed event lines one at a time, and its totals are then
 * copied into a record.
 */
#include "app/sim_match.hpp"

#include "app/json_text.hpp"

#include <tuple>
#include <type_traits>

namespace app {

namespace {

// Binds a JSON key to a member, whose type picks the conversion. The reader dereferences Find
// unchecked, so the key must be known to exist before it is called.
template <class T>
SimColumn Column(const char* name, T SimMatch::*field) {
    return SimColumn{
        name, [name, field](const SimMatch& m, engine::JsonValue& j) { j.Set(name, ToJson(m.*field)); },
        [name, field](const engine::JsonValue& j, SimMatch& m) { FromJson(*j.Find(name), m.*field); }};
}

// The record writes null where a value is unknown: read it as the fallback.
template <class T>
T ValueOr(const engine::JsonValue& j, const char* key, T fallback) {
    const engine::JsonValue* v = j.Find(key);
    if (!v || v->IsNull()) return fallback;
    // A value of another type also gives the fallback; a number read as an int loses its fraction,
    // so 3.7 becomes 3.
    if constexpr (std::is_same_v<T, bool>) return v->IsBool() ? v->AsBool() : fallback;
    if constexpr (std::is_same_v<T, std::string>) return v->IsString() ? v->AsString() : fallback;
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
        return v->IsNumber() ? static_cast<T>(v->AsDouble()) : fallback;
}

}  // namespace

const std::vector<SimColumn>& SimColumns() {
    // A column added here becomes required on reading: lines without it are refused.
    static const std::vector<SimColumn> columns = {
        Column("level", &SimMatch::level),
        Column("mode", &SimMatch::mode),
        Column("place", &SimMatch::place),
        Column("seed", &SimMatch::seed),
        Column("pilot", &SimMatch::pilot),
        Column("decided", &SimMatch::decided),
        Column("won", &SimMatch::won),
        Column("seconds", &SimMatch::seconds),
        Column("user_kills", &SimMatch::userKills),
        Column("bot_kills", &SimMatch::botKills),
        Column("money", &SimMatch::money),
        Column("kills_by_gun", &SimMatch::killsByGun),
        Column("kill_seconds_by_gun", &SimMatch::killSecondsByGun),
        Column("deaths_by_gun", &SimMatch::deathsByGun),
        Column("errors", &SimMatch::errors),
    };
    return columns;
}

std::string ToJsonLine(const SimMatch& match) {
    engine::JsonValue j = engine::JsonValue::MakeObject();
    for (const SimColumn& c : SimColumns()) c.write(match, j);
    return j.Dump();
}

std::optional<SimMatch> FromJsonLine(std::string_view line, std::string& error) {
    const engine::JsonValue j = ParseJsonOrNull(line);
    if (!j.IsObject()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    SimMatch m;
    for (const SimColumn& c : SimColumns()) {
        // Checked before the read, which relies on the key being there; the first column missing
        // in table order is the one named.
        if (!j.Contains(c.name)) {
            error = std::string("no \"") + c.name + "\"";
            return std::nullopt;
        }
        try {
            c.read(j, m);
        } catch (const engine::JsonTypeError&) {
            error = std::string("\"") + c.name + "\" has the wrong type: " + j.Find(c.name)->Dump();
            return std::nullopt;
        }
    }
    return m;
}

bool SimOrderLess(const SimMatch& a, const SimMatch& b) {
    // Level decides first, then mode, then seed: level 2 with seed 9 comes before level 3 with
    // seed 1.
    return std::tie(a.level, a.mode, a.seed) < std::tie(b.level, b.mode, b.seed);
}

bool SimSameMatch(const SimMatch& a, const SimMatch& b) {
    // Equal level, mode and seed are enough; the outcomes may differ.
    return !SimOrderLess(a, b) && !SimOrderLess(b, a);
}

void SimKillBook::Feed(std::string_view line) {
    // Most lines are neither; skip them before parsing.
    const bool kill = line.find("\"event\":\"kill\"") != std::string_view::npos;
    // The search is for exact text, so an event written with a space after the colon is passed
    // over.
    const bool begun = !kill && line.find("\"event\":\"match_begun\"") != std::string_view::npos;
    if (!kill && !begun) return;
    const engine::JsonValue j = ParseJsonOrNull(line);
    if (!j.IsObject()) return;
    const double time = ValueOr(j, "time", 0.0);
    if (begun) {
        matchBegunAt_ = time;
        // Only the timing restarts with a match; the totals by gun keep adding up.
        lastKillAt_.clear();
        return;
    }
    const std::string gun = ValueOr<std::string>(j, "gun", "unknown");
    ++kills_[gun];
    const int killer = ValueOr(j, "killer_index", -1);
    const auto last = lastKillAt_.find(killer);
    // A gun is charged the time since its user's previous kill, or since the match began. With a
    // start at 10 and kills by one killer at 14 and 20, the guns used get 4 and 6 seconds.
    killSeconds_[gun] += time - (last != lastKillAt_.end() ? last->second : matchBegunAt_);
    lastKillAt_[killer] = time;
    if (ValueOr(j, "victim_user", false)) ++deaths_[gun];
}

void SimKillBook::FillInto(SimMatch& match) const {
    // Replaces what the record held rather than adding to it.
    match.killsByGun = kills_;
    match.killSecondsByGun = killSeconds_;
    match.deathsByGun = deaths_;
}

}  // namespace app
