/*
 * Builds each event twice over, as an SDK call and as a log line, and lets Debug choose between
 * them. Design events go through the two Design helpers, while progression and resource events
 * make the same choice in place. The saved record decides whether launch, session and first-start
 * events are due, and supplies the times and totals they carry. Methods that change the record
 * save it themselves, except SessionStarted, whose start time stays in memory until a later save.
 */
#include "services/analytics/analytics.hpp"

#include "platform/core/log.hpp"
#include "platform/sdk/composite_format.hpp"
#include "platform/sdk/sdk_services.hpp"
#include "platform/text/number_text.hpp"
#include "progress/save/wall_clock.hpp"

namespace {

constexpr std::string_view kDebugWarning =
    "<color=#62316e><b>WARNING: Analytics running in debug mode! Please disable before deploy.</b></color>";
constexpr std::string_view kDesignPrefix = "<color=#3399ff><b>[Zenta Design]: </b>";
constexpr std::string_view kProgressionPrefix = "<color=#3399ff><b>[Zenta Progression]: </b>";
constexpr std::string_view kResourcePrefix = "<color=#3399ff><b>[Zenta Resource]: </b>";
constexpr std::string_view kSuffix = "</color>";

// The prefixes open a colour tag and leave it open, so the suffix that closes it has to come after
// the body.
std::string Line(std::string_view prefix, const std::string& body) {
    std::string line(prefix);
    line += body;
    line += kSuffix;
    return line;
}

std::string Int(std::int64_t v) {
    return engine::text::DecimalText(v);
}

// The log lines print seconds and minutes in the platform's default text of a double.
std::string Seconds(double v) {
    return engine::text::DoubleText(v);
}

// Looked up at each use, so no SDK pointer is kept here; without services, callers drop the event.
engine::AnalyticsSdk* Sdk() {
    engine::SdkServices* services = engine::SdkServices::Current();
    return services ? &services->Analytics() : nullptr;
}

// Keeps the 0-based index: level 3 is "Level 3" in progression events and "Levels:3:Started" in
// design events.
std::string LevelName(int level) {
    return "Level " + Int(level);
}

}  // namespace

void Analytics::Reflect(engine::TypeBuilder<Analytics>& t) {
    t.Field("Debug", &Analytics::Debug);
}

void Analytics::LoadOnStartup() {
    Analytics& analytics = Instance();
    analytics.EnsureContainer();
}

// The order matters: GameLaunched does nothing without a loaded record, and the SDK has to be
// initialised before the first event is sent. In debug mode the SDK is not initialised at all.
void Analytics::OnCreate() {
    engine::MakePersistent(Instance().Obj());
    if (Debug) engine::Log::Warning(kDebugWarning);
    EnsureContainer();
    if (!Debug) {
        if (engine::AnalyticsSdk* sdk = Sdk()) sdk->Initialise();
    }
    GameLaunched();
}

// Does nothing when a container is already held, so both start-up paths may call it without
// reloading the record over unsaved changes.
void Analytics::EnsureContainer() {
    if (save) return;
    save = std::make_unique<GameSave<AnalyticsSave>>(std::string(kSaveName));
    save->Load();
}

void Analytics::SaveRecord() {
    if (save) save->Save();
}

// Losing focus reports nothing; the session is ended by OnQuit.
void Analytics::OnFocusChanged(bool focused) {
    if (focused) SessionStarted();
}

void Analytics::OnQuit() {
    SessionEnded();
}

void Analytics::Design(std::string_view eventId, std::string_view logLine) {
    if (Debug) {
        engine::Log::Debug(logLine);
    } else if (engine::AnalyticsSdk* sdk = Sdk()) {
        sdk->DesignEvent(eventId);
    }
}

void Analytics::Design(std::string_view eventId, double value, std::string_view logLine) {
    if (Debug) {
        engine::Log::Debug(logLine);
    } else if (engine::AnalyticsSdk* sdk = Sdk()) {
        sdk->DesignEvent(eventId, static_cast<float>(value));
    }
}

// The saved flag limits this event to once per record, not once per run. The stored time is what
// LevelStarted later measures from, and the member flag tells the rest of this run that it is the
// first.
void Analytics::GameLaunched() {
    AnalyticsSave* record = Record();
    if (!record || record->GameLauched) return;
    Design("GameLaunched", Line(kDesignPrefix, "GameLaunched"));
    record->GameLauched = true;
    record->GameLauchedTime = WallClock::NowLocalTicks();
    firstLaunchThisRun_ = true;
    SaveRecord();
}

// Regaining focus reports another start under the same session number, because only SessionEnded
// raises the count.
void Analytics::SessionStarted() {
    AnalyticsSave* record = Record();
    if (!record || record->NumSessions >= kMaxSessions) return;
    std::int64_t now = WallClock::NowLocalTicks();
    double offlineMinutes = record->OfflineTimeMinutes(now);
    record->SessionStartTime = now;
    std::string n = Int(record->NumSessions);
    Design("Session:" + n + ":Started", offlineMinutes,
           Line(kDesignPrefix, engine::FormatLog("Session Started, Session: {0}, Offline Time: {1}", n,
                                                 Seconds(offlineMinutes))));
}

void Analytics::SessionEnded() {
    AnalyticsSave* record = Record();
    if (!record || record->NumSessions >= kMaxSessions) return;
    std::int64_t now = WallClock::NowLocalTicks();
    double length = record->SessionLength(now);
    std::string n = Int(record->NumSessions);
    Design("Session:" + n + ":Played", length,
           Line(kDesignPrefix,
                engine::FormatLog("Session Ended, Session: {0}, Length: {1}", n, Seconds(length))));
    // Raised after the event, so start and end carry the same number. The session numbered 99 is
    // the last one reported: it raises the count to 100, and both session methods then return
    // early.
    ++record->NumSessions;
    record->LastOnlineTime = now;
    SaveRecord();
}

void Analytics::LevelStarted(int level) {
    AnalyticsSave* record = Record();
    if (!record) return;
    std::string l = Int(level);
    if (Debug) {
        engine::Log::Debug(Line(kProgressionPrefix, "Level Started, Level: " + l));
    } else if (engine::AnalyticsSdk* sdk = Sdk()) {
        sdk->ProgressionEvent(engine::ProgressionStatus::Start, LevelName(level));
    }
    std::int64_t now = WallClock::NowLocalTicks();
    // Set before the early return, because a retry also needs its own start time for the play time
    // of that attempt.
    currentLevelStartTime = now;
    if (record->CurrentLevelStarted) return;  // a retry of a level not yet completed

    // Clock seconds since the first launch, so time with the game closed is included.
    double sinceLaunch = WallClock::SecondsBetween(record->GameLauchedTime, now);
    record->CurrentLevelStarted = true;
    record->CurrentLevelStartTime = now;
    record->CurrentLevelTotalPlaytime = 0;
    SaveRecord();
    Design("Levels:" + l + ":Started", sinceLaunch,
           Line(kDesignPrefix,
                engine::FormatLog("Level Started, Level: {0}, Playtime: {1}", l, Seconds(sinceLaunch))));
}

// Adds this attempt to the level's saved total, which a retry leaves alone, so the total also
// carries over a restart of the game.
void Analytics::LevelFailed(int level) {
    AnalyticsSave* record = Record();
    if (!record) return;
    std::int64_t now = WallClock::NowLocalTicks();
    record->CurrentLevelTotalPlaytime += WallClock::SecondsBetween(currentLevelStartTime, now);
    SaveRecord();
    std::string l = Int(level);
    if (Debug) {
        engine::Log::Debug(Line(kProgressionPrefix, "Level Failed, Level: " + l));
    } else if (engine::AnalyticsSdk* sdk = Sdk()) {
        sdk->ProgressionEvent(engine::ProgressionStatus::Fail, LevelName(level));
    }
    Design("Levels:" + l + ":Failed", Line(kDesignPrefix, "Level Failed, Level: " + l));
}

void Analytics::LevelCompleted(int level) {
    AnalyticsSave* record = Record();
    if (!record) return;
    std::string l = Int(level);
    if (Debug) {
        engine::Log::Debug(Line(kProgressionPrefix, "Level Complete, Level: " + l));
    } else if (engine::AnalyticsSdk* sdk = Sdk()) {
        sdk->ProgressionEvent(engine::ProgressionStatus::Complete, LevelName(level));
    }
    std::int64_t now = WallClock::NowLocalTicks();
    // The total holds only failed attempts, so the current one is added here. A failure after 30
    // seconds and a win after 20 more in the retry report 50.
    double playtime =
        record->CurrentLevelTotalPlaytime + WallClock::SecondsBetween(currentLevelStartTime, now);
    Design("Levels:" + l + ":Completed", playtime,
           Line(kDesignPrefix,
                engine::FormatLog("Level Complete, Level: {0}, Duration: {1}", l, Seconds(playtime))));
    // Clearing the flag makes the next LevelStarted count as a first start, with its own design
    // event and a fresh total.
    record->CurrentLevelStarted = false;
    record->CurrentLevelTotalPlaytime = 0;
    SaveRecord();
}

// Needs no record. The amount is positive for both earning and spending; the flow argument alone
// tells them apart.
void Analytics::AddMoney(int amount, std::string_view currency, std::string_view type, std::string_view id) {
    if (amount <= 0) return;
    if (Debug) {
        engine::Log::Debug(
            Line(kResourcePrefix, engine::FormatLog("Source, Currency: {0}, Amount: {1}, Type: {2}, Id: {3}",
                                                    currency, amount, type, id)));
    } else if (engine::AnalyticsSdk* sdk = Sdk()) {
        sdk->ResourceEvent(engine::ResourceFlow::Source, currency, static_cast<float>(amount), type, id);
    }
}

void Analytics::SpendMoney(int amount, std::string_view currency, std::string_view type,
                           std::string_view id) {
    if (amount <= 0) return;
    if (Debug) {
        engine::Log::Debug(
            Line(kResourcePrefix, engine::FormatLog("Sink, Currency: {0}, Amount: {1}, Type: {2}, Id: {3}",
                                                    currency, amount, type, id)));
    } else if (engine::AnalyticsSdk* sdk = Sdk()) {
        sdk->ResourceEvent(engine::ResourceFlow::Sink, currency, static_cast<float>(amount), type, id);
    }
}

// Opens its own container by name, so the file can be cleared even when none is held. Dropping the
// held one makes Record return null, which keeps the session end at quit from writing the old data
// back.
void Analytics::Clear() {
    GameSave<AnalyticsSave> container{std::string(kSaveName)};
    container.Clear();
    save.reset();
}
