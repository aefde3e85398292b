// Analytics: the events it sends across simulated restarts, the session cap, the level bookkeeping and
// the debug mode's log lines.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "game/services/sdk_fixture.hpp"
#include "progress/save/save_codec.hpp"
#include "services/analytics/analytics.hpp"

using Lines = std::vector<std::string>;

namespace {

// One analytics event, as the SDK recorded it: its category, the id or name it names, and its value.
struct Sent {
    std::string category;
    // An event id for a design event, "status progression" for a progression event, and "flow
    // currency item_type item_id" for a resource event, each joined by single spaces.
    std::string what;
    // Empty when the log line carries no value, so an event without a value never compares equal
    // to one whose value is 0.
    std::optional<double> value;
    // Compares the value exactly, which suits whole amounts such as 5 or 12. Measured times go
    // through ExpectValue instead.
    bool operator==(const Sent&) const = default;
};

// GoogleTest finds this overload through the type's namespace and uses it to print events in
// failure messages.
std::ostream& operator<<(std::ostream& os, const Sent& s) {
    os << s.category << " " << s.what;
    if (s.value) os << " = " << *s.value;
    return os;
}

class AnalyticsTest : public test::SdkFixture {
protected:
    // The base constructor has already emptied the data folder, so each test begins in a booted
    // first launch. Tests that need another starting state must stop and wipe the folder first.
    AnalyticsTest() { Start(); }

    // Everything the SDK has recorded so far, across runs, initialisations left out.
    std::vector<Sent> Events() {
        // The log is read straight from disk, so pending events have to be written out first.
        services->FlushAnalytics();
        std::vector<Sent> events;
        std::ifstream in(PathOf(settings.analyticsLogName));
        // The log holds one JSON object per line. A malformed line makes parse throw, which fails
        // the test rather than dropping an event.
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line);
            std::string category = j["category"];
            if (category == "design") {
                std::optional<double> value;
                if (j.contains("value")) value = j["value"].get<double>();
                events.push_back({category, j["event_id"], value});
            } else if (category == "progression") {
                events.push_back({category,
                                  j["status"].get<std::string>() + " " + j["progression"].get<std::string>(),
                                  {}});
            } else if (category == "resource") {
                events.push_back({category,
                                  j["flow"].get<std::string>() + " " + j["currency"].get<std::string>() +
                                      " " + j["item_type"].get<std::string>() + " " +
                                      j["item_id"].get<std::string>(),
                                  j["amount"].get<double>()});
            }
        }
        return events;
    }

    // Writes out pending saves, then decodes the file itself rather than looking at the live
    // container. A decoding failure is recorded and a default record returned, so the calling test
    // carries on to its other checks.
    AnalyticsSave OnDisk() {
        services->FlushSaves();
        auto decoded = DecodeAnalyticsSave(ReadBytes("analytics.save"));
        EXPECT_TRUE(decoded.record) << decoded.error;
        return decoded.record.value_or(AnalyticsSave{});
    }

    // Values are 32-bit floats in the log; compare with their precision.
    static void ExpectValue(const Sent& s, double expected) {
        // Guards the dereference below. A fatal assertion leaves only this helper, so the calling
        // test still runs on.
        ASSERT_TRUE(s.value) << s;
        // The tolerance grows with the value: for an expected 100 it is 0.001 + 0.0001 = 0.0011.
        EXPECT_NEAR(*s.value, expected, 1e-3 + expected * 1e-6) << s;
    }
};

}  // namespace

// Three runs share one folder and one event log, so a launch event repeated by any of them would
// appear as an extra entry in the filtered list.
TEST_F(AnalyticsTest, FirstLaunchIsSentOnceAcrossRestartsUnlessTheFileIsLost) {
    EXPECT_TRUE(services->Analytics().IsInitialised());
    EXPECT_TRUE(Analytics::Instance().LaunchedFirstTimeThisRun());
    EXPECT_EQ(Analytics::Instance().Obj().GetScene(), &engine->Scenes().Persistent());
    EXPECT_TRUE(OnDisk().GameLauched);
    Restart(60);
    EXPECT_FALSE(Analytics::Instance().LaunchedFirstTimeThisRun());
    Restart(60);
    std::vector<Sent> launches;
    for (const Sent& s : Events())
        if (s.what == "GameLaunched") launches.push_back(s);
    EXPECT_EQ(launches, (std::vector<Sent>{{"design", "GameLaunched", {}}}));

    // The application must be fully stopped before the file is removed; otherwise its quit hooks
    // or teardown could still write the file back.
    Stop(true);
    std::filesystem::remove(PathOf("analytics.save"));
    Start();
    EXPECT_TRUE(Analytics::Instance().LaunchedFirstTimeThisRun());
}

// The values use two units: Started carries the minutes spent offline, Played the seconds the
// session lasted. Here 600 s away gives 10, and the 90 s frame gives 90.
TEST_F(AnalyticsTest, SessionsAreNumberedFromZeroAndReportOfflineTimeAndLength) {
    engine->SendFocusChanged(true);
    Advance(90);
    engine->SendFocusChanged(false);  // losing focus does nothing
    Restart(600);                     // quits after 90 s, comes back 10 minutes later
    engine->SendFocusChanged(true);

    std::vector<Sent> sessions;
    for (const Sent& s : Events())
        if (s.what.starts_with("Session:")) sessions.push_back(s);
    // The second session has started but not ended, so there are three events and not four.
    ASSERT_EQ(sessions.size(), 3u);
    EXPECT_EQ(sessions[0].what, "Session:0:Started");
    ExpectValue(sessions[0], 0);
    EXPECT_EQ(sessions[1].what, "Session:0:Played");
    ExpectValue(sessions[1], 90);
    EXPECT_EQ(sessions[2].what, "Session:1:Started");
    ExpectValue(sessions[2], 10);
    AnalyticsSave a = OnDisk();
    // Two sessions have started but only one has ended, and the stored count stands at 1, the
    // number that the running session was given.
    EXPECT_EQ(a.NumSessions, 1);
    EXPECT_NE(a.LastOnlineTime, 0);
}

TEST_F(AnalyticsTest, AfterAHundredSessionsNothingIsSentOrChanged) {
    // The fixture has already booted a first launch. It is stopped and its folder wiped so that
    // the prepared save is the only state the next start finds.
    Stop();
    std::filesystem::remove_all(folder);
    AnalyticsSave capped;
    // Marks the first launch as already reported; without it a launch event would break the check
    // for an empty log.
    capped.GameLauched = true;
    capped.GameLauchedTime = 638000000000000000;
    // The count at which the cap takes effect.
    capped.NumSessions = 100;
    capped.LastOnlineTime = 638000000000000000;
    WriteBytes("analytics.save", EncodeAnalyticsSave(capped));
    Start();
    // Taken after the start, so the comparison covers only what focus, play time and quitting do
    // to the file.
    auto before = ReadBytes("analytics.save");
    engine->SendFocusChanged(true);
    Advance(5);
    // Sends the quit without tearing down, because the checks below still need the running
    // services and the live instance.
    engine->SendQuit();
    EXPECT_TRUE(Events().empty());
    services->FlushSaves();
    EXPECT_EQ(ReadBytes("analytics.save"), before);
    // Still 0 after gaining focus: at the cap no session is opened, not even in memory.
    EXPECT_EQ(Analytics::Instance().SaveContainer()->Data()->SessionStartTime, 0);
}

// Time counts only between a level's start and its end: 30 s up to the failure plus 20 s up to the
// completion make 50. The 1000 s away are left out.
TEST_F(AnalyticsTest, LevelPlayTimeAddsUpEveryAttemptAcrossARestart) {
    Analytics& a = Analytics::Instance();
    Advance(100);
    a.LevelStarted(3);
    Advance(30);
    a.LevelFailed(3);
    Restart(1000);  // the accumulated time survives
    // The restart destroyed the engine and its objects, so the earlier reference must not be used
    // again and the instance is fetched anew.
    Analytics& b = Analytics::Instance();
    b.LevelStarted(3);
    Advance(20);
    b.LevelCompleted(3);

    std::vector<Sent> levels;
    for (const Sent& s : Events())
        if (s.category == "progression" || s.what.starts_with("Levels:")) levels.push_back(s);
    // Two events for the first start, two for the failure, one for the retry and two for the
    // completion.
    ASSERT_EQ(levels.size(), 7u);
    EXPECT_EQ(levels[0], (Sent{"progression", "start Level 3", {}}));
    EXPECT_EQ(levels[1].what, "Levels:3:Started");
    ExpectValue(levels[1], 100);  // seconds since the first launch
    EXPECT_EQ(levels[2], (Sent{"progression", "fail Level 3", {}}));
    EXPECT_EQ(levels[3], (Sent{"design", "Levels:3:Failed", {}}));
    EXPECT_EQ(levels[4], (Sent{"progression", "start Level 3", {}}));  // a retry: no second first start
    EXPECT_EQ(levels[5], (Sent{"progression", "complete Level 3", {}}));
    EXPECT_EQ(levels[6].what, "Levels:3:Completed");
    ExpectValue(levels[6], 50);  // both attempts
    AnalyticsSave saved = OnDisk();
    // Completion resets the level's bookkeeping, so the next level does not inherit the 50 s.
    EXPECT_FALSE(saved.CurrentLevelStarted);
    EXPECT_EQ(saved.CurrentLevelTotalPlaytime, 0);
}

// Zero and negative amounts leave no trace in the log, while the two valid calls appear in the
// order they were made, spending as "sink" and adding as "source".
TEST_F(AnalyticsTest, MoneyEventsDropNonPositiveAmounts) {
    Analytics& a = Analytics::Instance();
    a.AddMoney(0, "Virtual", "Collect", "Drop");
    a.AddMoney(-3, "Virtual", "Collect", "Drop");
    a.SpendMoney(5, "Virtual", "Purchase", "Shotgun");
    a.AddMoney(12, "Virtual", "Collect", "Drop");
    std::vector<Sent> money;
    for (const Sent& s : Events())
        if (s.category == "resource") money.push_back(s);
    EXPECT_EQ(money, (std::vector<Sent>{{"resource", "sink Virtual Purchase Shotgun", 5},
                                        {"resource", "source Virtual Collect Drop", 12}}));
}

TEST_F(AnalyticsTest, ClearDeletesTheFileAndStopsTheBookkeepingUntilTheNextStart) {
    Analytics& a = Analytics::Instance();
    a.Clear();
    // Finishes any pending save work, so that the checks see the final state of the folder.
    services->FlushSaves();
    EXPECT_EQ(a.SaveContainer(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(PathOf("analytics.save")));
    // Events from before the clearing stay in the log, so the test counts from here instead of
    // expecting an empty list.
    std::size_t before = Events().size();
    a.LevelStarted(1);
    engine->SendFocusChanged(true);
    a.AddMoney(4, "Virtual", "Collect", "Drop");
    // The three calls above add one event between them, and none of them needs the missing save
    // container to run without failing.
    EXPECT_EQ(Events().size(), before + 1);
    services->FlushSaves();
    EXPECT_FALSE(std::filesystem::exists(PathOf("analytics.save")));
    // Quitting must not recreate the file either, or the next start would not count as a first
    // launch.
    Restart();
    EXPECT_TRUE(Analytics::Instance().LaunchedFirstTimeThisRun());
}

// With Debug set the SDK is neither initialised nor called: every event is a log line.
TEST_F(AnalyticsTest, DebugModeLogsEachEventAsRichText) {
    Stop();
    std::filesystem::remove_all(folder);
    // Leaves out the game's start-up hooks, so that the test can call Init and build the object
    // itself with Debug already set.
    withGameStartup = false;
    Start();
    Analytics::Init();
    engine::SceneObject* object = engine::SceneObject::Create("Analytics");
    // An inactive object does not wake when the behaviour is added, which leaves time to set its
    // fields.
    object->SetActive(false);
    Analytics* a = object->AddBehaviour<Analytics>();
    a->Debug = true;  // as the editor sets it, before the object wakes
    // Drops the boot's lines, so the list compared below begins with what waking the object logs.
    log.Clear();
    object->SetActive(true);
    engine->SendFocusChanged(true);
    a->LevelStarted(3);
    // With the 2 s frame further down this gives 14.5 s, which is both the level's duration over
    // its two attempts and the length of the session.
    Advance(12.5);
    a->LevelFailed(3);
    a->LevelStarted(3);
    Advance(2);
    a->LevelCompleted(3);
    a->AddMoney(5, "Virtual", "Collect", "Drop");
    a->SpendMoney(7, "Virtual", "Purchase", "Pistol");
    engine->SendQuit();

    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning,
                     "<color=#62316e><b>WARNING: Analytics running in debug mode! Please disable before "
                     "deploy.</b></color>"));
    const std::string d = "<color=#3399ff><b>[Zenta Design]: </b>";
    const std::string p = "<color=#3399ff><b>[Zenta Progression]: </b>";
    const std::string r = "<color=#3399ff><b>[Zenta Resource]: </b>";
    const std::string e = "</color>";
    // The quit's own word on the save files is not an analytics line.
    Lines lines = DebugLines();
    std::erase_if(lines, [](const std::string& l) { return l.ends_with("is on disk"); });
    // The whole list is compared, so order and repeats count. The retry adds a progression line
    // but no second design line, and the first Playtime is 0 because no frame has run since the
    // object woke.
    EXPECT_EQ(lines, (Lines{d + "GameLaunched" + e, d + "Session Started, Session: 0, Offline Time: 0" + e,
                            p + "Level Started, Level: 3" + e, d + "Level Started, Level: 3, Playtime: 0" + e,
                            p + "Level Failed, Level: 3" + e, d + "Level Failed, Level: 3" + e,
                            p + "Level Started, Level: 3" + e, p + "Level Complete, Level: 3" + e,
                            d + "Level Complete, Level: 3, Duration: 14.5" + e,
                            r + "Source, Currency: Virtual, Amount: 5, Type: Collect, Id: Drop" + e,
                            r + "Sink, Currency: Virtual, Amount: 7, Type: Purchase, Id: Pistol" + e,
                            d + "Session Ended, Session: 0, Length: 14.5" + e}));
    // Debug mode bypasses the SDK altogether: nothing initialised it and its event counter never
    // moved.
    EXPECT_FALSE(services->Analytics().IsInitialised());
    EXPECT_EQ(services->Analytics().EventsRecorded(), 0u);
}
