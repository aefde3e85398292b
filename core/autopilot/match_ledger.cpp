/*
 * Turns flow-record lines into running totals and per-match rows. Feed parses one line and picks a
 * branch by its event name; one match stays open in running_ from match_begun until match_decided
 * closes it into matches_. Lines must arrive in record order, since events are read against the
 * balance, time and level left by earlier ones.
 */
#include "core/autopilot/match_ledger.hpp"

#include "platform/json/json_reader.hpp"
#include "platform/json/json_writer.hpp"

namespace {

int IntOr(const engine::JsonValue& j, const char* key, int fallback) {
    const engine::JsonValue* v = j.Find(key);
    return v && v->IsInteger() ? static_cast<int>(v->AsInt()) : fallback;
}

bool BoolOr(const engine::JsonValue& j, const char* key, bool fallback) {
    const engine::JsonValue* v = j.Find(key);
    return v && v->IsBool() ? v->AsBool() : fallback;
}

}  // namespace

void MatchLedger::Feed(std::string_view line) {
    engine::JsonReadResult parsed = engine::ParseJsonValue(line);
    if (!parsed || !parsed.value().IsObject()) return;
    const engine::JsonValue& j = parsed.value();
    const engine::JsonValue* event = j.Find("event");
    if (!event || !event->IsString()) return;
    const std::string& name = event->AsString();
    // Read before the event name is examined, so events without a branch below move the clock too;
    // a line without a time counts as happening at the previous one.
    if (const engine::JsonValue* t = j.Find("time"); t && t->IsNumber()) time_ = t->AsDouble();

    if (name == "money_set") {
        // From 100 to 130 adds 30 to collected_ and leaves spent_ alone; an unchanged balance
        // touches neither.
        const int from = IntOr(j, "old", balance_), to = IntOr(j, "new", balance_);
        if (to > from) collected_ += to - from;
        if (to < from) spent_ += from - to;
        balance_ = to;
        balanceKnown_ = true;
    } else if (name == "level_ready") {
        currentLevel_ = IntOr(j, "level", currentLevel_);
        if (const engine::JsonValue* m = j.Find("mode"); m && m->IsString()) currentMode_ = m->AsString();
    } else if (name == "match_begun") {
        running_ = Match{};
        running_->level = IntOr(j, "level", currentLevel_);
        running_->mode = currentMode_;
        currentLevel_ = running_->level;
        // Until a money_set has arrived, the opening balance comes from this event; afterwards
        // balance_ follows money_set alone.
        if (!balanceKnown_) balance_ = IntOr(j, "money", balance_);
        balanceAtBegin_ = IntOr(j, "money", balance_);
        // A decision without a game over in between then gives a length of zero, not one measured
        // from an earlier match.
        beganAt_ = lastGameOverAt_ = time_;
    } else if (name == "game_over") {
        lastWin_ = BoolOr(j, "win", false);
        lastGameOverAt_ = time_;
    } else if (name == "kill") {
        if (running_) (BoolOr(j, "killer_user", false) ? running_->userKills : running_->botKills) += 1;
    } else if (name == "match_ranked") {
        if (running_) running_->place = IntOr(j, "place", 0);
    } else if (name == "match_revived") {
        if (running_) running_->revives += 1;
    } else if (name == "match_decided") {
        Match m = running_.value_or(Match{});
        m.level = IntOr(j, "level", m.level);
        m.won = lastWin_;
        // Begun at 10, over at 40, revived and over again at 55, decided at 58: the match lasted
        // 45 seconds.
        m.seconds = lastGameOverAt_ - beganAt_;
        m.moneyTaken = IntOr(j, "money", balance_) - balanceAtBegin_;
        matches_.push_back(m);
        running_.reset();
        lastWin_ = false;
        currentLevel_ = IntOr(j, "next_level", currentLevel_);
    }
}

int MatchLedger::Won() const {
    int won = 0;
    for (const Match& m : matches_) won += m.won ? 1 : 0;
    return won;
}

std::string MatchLedger::SummaryLine(double simSeconds, std::optional<std::uint64_t> lastDurableSave) const {
    engine::JsonWriter w;
    w.BeginObject().Key("summary").BeginObject();
    w.Key("levels_played").Int(Decided()).Key("won").Int(Won()).Key("lost").Int(Lost());
    w.Key("final_level").Int(currentLevel_).Key("balance").Int(balance_);
    w.Key("collected").Int(collected_).Key("spent").Int(spent_);
    w.Key("sim_seconds").Fixed(simSeconds, 4);
    if (lastDurableSave) w.Key("last_durable_save").Int(static_cast<int64_t>(*lastDurableSave));
    w.EndObject().EndObject();
    return w.Text();
}
