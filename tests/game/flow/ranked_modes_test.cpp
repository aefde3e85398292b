// The gun ladder and the timed token hunt through the real boot scene and flow, each on a small level
// built here: a floor, a few spawn points and the mode with the game's own character, money, token and
// gun templates. Covers set-up and the begin, the ladder's promotions and demotions, the token drops and
// the ranking, the countdown, the single decision, the respawns, the level's take and the guns the save
// keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "combat/guns/gun.hpp"
#include "combat/pickups/money_collectible.hpp"
#include "combat/pickups/token_collectible.hpp"
#include "core/gun_game_game_mode.hpp"
#include "core/kill_confirmed_game_mode.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/ui/text.hpp"
#include "progress/items/player_gun_definition.hpp"
#include "progress/save/save_data.hpp"
#include "progress/save/save_manager.hpp"
#include "tests/game/flow/flow_fixture.hpp"
#include "ui/hud/match_tally.hpp"
#include "ui/hud/respawn_countdown.hpp"
#include "ui/hud/rule_hint.hpp"
#include "ui/kit/screen_fail.hpp"
#include "ui/kit/screen_success.hpp"
#include "ui/kit/simple_message.hpp"
#include "ui/kit/tessal_manager.hpp"

using KelvaneTessal::Core::TessalManager;

namespace {

// Each test starts a level through StartLadder or StartTokens, which fill a LevelSetup for
// StartLevel; that edits the save record, puts BuildLevel behind the build list and waits for the
// mode. BeginMatch leaves the start screen, after which kills and token amounts move the standings
// at once, while Frames carries the clock through respawns, the bell and the result wait. Outcomes
// are read from the mode, from the flow record's lines and from the interface. The two
// parameterised suites run one body over a table of endings.
constexpr int kFramesPerSecond = 60;
// The 3 s wait after the decision, and a little more.
constexpr int kResultFrames = 3 * kFramesPerSecond + 10;

// Picks the mode that BuildLevel adds. The fixtures below have a method of the same name, but a
// name before :: is looked up only among types and namespaces, so Rules::Ladder still finds this
// enum inside them.
enum class Rules { Ladder, Tokens };

// One level in one value. The defaults give four spawn points for four combatants, the user and
// three bots. StartLadder and StartTokens name the fields in designated initialisers, which must
// follow the order of declaration, so moving a field here breaks them.
struct LevelSetup {
    Rules rules = Rules::Ladder;
    int spawns = 4;
    int enemiesNumber = 3;
    // With no packs per kill, sums such as the +90 on the result screen come from the test's own
    // calls.
    int moneyPacks = 0;
    int seconds = 90;
    // These are file names without their ending, not gun ids: "Smg" loads Smg.json, whose gun
    // answers to "smg".
    std::vector<std::string> guns;  // the ladder, or the rotation
};

// Holds what the tests of both modes share. User and Bot look the mode up on each call instead of
// keeping a pointer, since moving on to another level replaces it.
class RankedMode : public test::FlowFixture {
protected:
    void StartLevel(LevelSetup setup, int money = 0, std::string equippedGun = "pistol") {
        Boot();
        // The local name hides the fixture's FlowRecord member; this one is the saved data.
        SaveData* record = SaveManager::Instance().Get<SaveData>();
        record->Money = money;
        record->EquippedGunID = equippedGun;
        // The balance is read from the record when the boot scene starts, which it has not yet done.
        std::vector<engine::BuildEntry> list = Engine().Scenes().BuildList();
        // Entry 0, the boot scene, stays as it is. The later ones all become the test level, so
        // whichever the loader asks for, now or after a next-level click, builds the same thing.
        // The callback holds its own copy of the setup because it can run long after StartLevel
        // has returned.
        for (size_t i = 1; i < list.size(); ++i)
            list[i] = {"scenes/RankedTest.json", [this, setup](engine::Scene& s) { BuildLevel(s, setup); }};
        Engine().Scenes().SetBuildList(std::move(list));
        UntilReady();
    }

    void BuildLevel(engine::Scene& scene, const LevelSetup& setup) {
        engine::SceneObject* floor = scene.CreateRoot("Floor");
        // The box is 1 high and centred at -0.5, which puts its upper face at y = 0, the height of
        // the spawn points.
        floor->SetPosition({0, -0.5f, 0});
        floor->SetFlags(engine::kObjectNavigationStatic);
        floor->AddBehaviour<engine::BoxCollider>()->size = {40, 1, 40};
        std::vector<engine::Ref<engine::SceneObject>> points;
        for (int i = 0; i < setup.spawns; ++i) {
            engine::SceneObject* point = scene.CreateRoot("Spawn " + std::to_string(i));
            point->SetPosition(SpawnPosition(i));
            points.emplace_back(point);
        }
        std::vector<engine::AssetRef<PlayerGunDefinition>> guns;
        for (const std::string& id : setup.guns)
            guns.emplace_back(GunAsset("resources/guns/" + id + ".json"));
        if (setup.rules == Rules::Ladder) {
            auto* mode = scene.CreateRoot("Game Mode")->AddBehaviour<GunGameGameMode>();
            mode->Spawns = points;
            mode->Guns = guns;
            mode->EnemyPrefab = Template("templates/combat/Bot.json");
            mode->UserPlayerPrefab = Template("templates/combat/User.json");
            mode->MoneyPrefab = Template("templates/pickups/Money.json");
            mode->EnemiesNumber = setup.enemiesNumber;
            mode->MoneyPacksPerKill = setup.moneyPacks;
        } else {
            auto* mode = scene.CreateRoot("Game Mode")->AddBehaviour<KillConfirmedGameMode>();
            mode->Spawns = points;
            // Here the guns are a rotation dealt out over the combatants, whereas the ladder takes
            // the same list as its levels, lowest first.
            mode->EnemyGuns = guns;
            mode->EnemyPrefab = Template("templates/combat/Bot.json");
            mode->UserPlayerPrefab = Template("templates/combat/User.json");
            mode->MoneyPrefab = Template("templates/pickups/Money.json");
            mode->TokenPrefab = Template("templates/pickups/Token.json");
            mode->EnemiesNumber = setup.enemiesNumber;
            mode->MoneyPacksPerKill = setup.moneyPacks;
            mode->GameDurationSeconds = setup.seconds;
        }
    }
    // Far enough apart that nobody starts within another's reach.
    static engine::Vec3 SpawnPosition(int i) {
        // Ten places on a circle of radius 12, 36 degrees apart. Place 0 is (12, 0, 0), and
        // neighbours stand about 2 * 12 * sin(18°) = 7.4 apart. The floor reaches 20 to each side,
        // so the whole circle lies on it.
        const float angle = 2.0f * 3.14159265f * static_cast<float>(i) / 10.0f;
        return {12.0f * std::cos(angle), 0.0f, 12.0f * std::sin(angle)};
    }
    bool OnASpawnPoint(const Player& p) const {
        const engine::Vec3 at = p.Obj().Position();
        for (int i = 0; i < 10; ++i) {
            const engine::Vec3 s = SpawnPosition(i);
            // Height is left out and x and z get a little slack, so how high a character's origin
            // rests does not decide the answer.
            if (std::abs(at.x - s.x) < 0.05f && std::abs(at.z - s.z) < 0.05f) return true;
        }
        return false;
    }
    std::shared_ptr<engine::ObjectTemplate> Template(const std::string& path) {
        engine::ContentErrors errors;
        auto t = library->LoadTemplate(path, errors);
        // EXPECT rather than ASSERT, because gtest's fatal checks return without a value and so
        // cannot stand in a function that returns one. A failed load is reported and null goes
        // back to the caller.
        EXPECT_TRUE(t) << errors.ToString();
        return t;
    }
    std::shared_ptr<PlayerGunDefinition> GunAsset(const std::string& path) {
        engine::ContentErrors errors;
        // The cast also gives null when the file loads as some other kind of asset, so the check
        // below covers both a failed load and a wrong type.
        auto gun = std::dynamic_pointer_cast<PlayerGunDefinition>(library->LoadAsset(path, errors));
        EXPECT_TRUE(gun) << errors.ToString();
        return gun;
    }

    Player* User() { return Mode()->UserPlayer.Get(); }
    Player* Bot(size_t i) { return Mode()->Enemies().at(i).Get(); }
    // Damage is ten times the health left, so one hit kills. Without a killer the hit carries no
    // gun. The mode reacts inside the call: tests read levels, tokens and record lines straight
    // afterwards, without running a frame.
    static void Kill(Player* victim, Player* killer) {
        victim->Hit(victim->Health * 10, killer ? killer->ActiveGun.Get() : nullptr, nullptr,
                    engine::Vec3::Forward());
    }
    bool CompletedShown() { return TessalManager::Instance().SuccessScreen()->Obj().ActiveFlag(); }
    bool FailedShown() { return TessalManager::Instance().FailScreen()->Obj().ActiveFlag(); }
    SaveData* Record() { return SaveManager::Instance().Get<SaveData>(); }
    std::string Text(const engine::Ref<engine::Text>& t) { return t ? t->GetText() : std::string(); }
    // The start screen's line about the rules.
    std::string HintLine() { return Text(engine::FindFirst<RuleHint>()->HintText); }
    // The place line of the result screen that is up, or "" when it is hidden.
    std::string PlaceLine() {
        MatchTally* tally = engine::FindFirst<MatchTally>();
        // While the success screen is down this takes the loss line, even before either screen is
        // up; the visibility check on the next line then turns a hidden one into "".
        const engine::Ref<engine::Text>& line = CompletedShown() ? tally->WinPlaceText : tally->LossPlaceText;
        return line && line->Obj().ActiveInTree() ? line->GetText() : std::string();
    }
};

const std::vector<std::string> kLadder = {"pistol", "smg", "shotgun", "rifle", "minigun"};
// Five guns make levels 0 to 4, so a fourth kill hands over the last gun and a fifth one is made
// with it.
std::vector<std::string> LadderFiles() {
    return {"Pistol", "Smg", "Shotgun", "Rifle", "Minigun"};
}

// --- the gun ladder ---

class Ladder : public RankedMode {
protected:
    void StartLadder(int money = 0, std::string equipped = "pistol") {
        // Spawns, bots and money packs are left at their defaults, hence the four players that the
        // set-up test counts.
        StartLevel({.rules = Rules::Ladder, .guns = LadderFiles()}, money, std::move(equipped));
    }
    GunGameGameMode* Rules() { return engine::FindFirst<GunGameGameMode>(); }
    int LevelOf(Player* p) { return Rules()->GunLevelOf(p); }
    // Kills `victim` with `killer` `n` times, bringing the victim back at once each time.
    void Climb(Player* killer, Player* victim, int n) {
        for (int i = 0; i < n; ++i) {
            Kill(victim, killer);
            // Brings the victim back without the three-second wait. It is needed before the next
            // round, as Kill works out its damage from the health left. Each round lifts the
            // killer by one level and lowers the victim by one, down to 0 at the least.
            victim->Respawn(victim->Obj().Position());
        }
    }
};

TEST_F(Ladder, SetsUpOnTheFirstFrameWithTheFirstGunAndWaitsForTheStartScreen) {
    // The saved gun is deliberately not the ladder's first, so a mode that took it from the save
    // would show up in the loop below.
    StartLadder(0, "rifle");
    ASSERT_EQ(Mode()->Players().size(), 4u);
    for (const auto& p : Mode()->Players()) {
        EXPECT_EQ(p->GetGunID(), "pistol") << "the saved gun plays no part on the ladder";
        EXPECT_EQ(LevelOf(p.Get()), 0);
        EXPECT_TRUE(OnASpawnPoint(*p));
        EXPECT_FALSE(p->IsActive()) << "nobody moves before the start screen is pressed";
    }
    EXPECT_TRUE(Game().PendingGameStart());
    EXPECT_FALSE(TessalManager::Instance()._tokenCounter->Obj().ActiveFlag());
    EXPECT_FALSE(TessalManager::Instance()._timer->Obj().ActiveFlag());
    Frames(1);
    EXPECT_EQ(HintLine(), "GUN LADDER: every kill moves you up a gun");

    BeginMatch();
    // No frame has run since the begin, so activation has to happen within the call itself.
    for (const auto& p : Mode()->Players()) EXPECT_TRUE(p->IsActive());
    EXPECT_EQ(Lines("match_begun").size(), 1u);
    Frames(1);
    EXPECT_FALSE(engine::FindFirst<MatchTally>()->OpponentsText->Obj().ActiveInTree())
        << "the fallen come back: no count of those left";
}

TEST_F(Ladder, AKillPromotesTheKillerAndADeathDemotesTheVictimButNotBelowTheFirstGun) {
    StartLadder();
    BeginMatch();
    // Bot 0 goes 0, 1, 2, 3 and holds the rifle; bot 1 dies three times at level 0 and stays
    // there.
    Climb(Bot(0), Bot(1), 3);
    EXPECT_EQ(LevelOf(Bot(0)), 3);
    EXPECT_EQ(Bot(0)->GetGunID(), "rifle");
    EXPECT_EQ(LevelOf(Bot(1)), 0) << "the victim never goes below the first gun";
    ASSERT_TRUE(Bot(0)->PromotionEffect()) << "a promotion shows its effect";

    Kill(Bot(2), Bot(0));  // level 3 -> 4: the last gun, a fresh ranking
    EXPECT_EQ(LevelOf(Bot(0)), 4);
    EXPECT_EQ(Bot(0)->GetGunID(), "minigun");
    EXPECT_EQ(Mode()->LeaderPlayer.Get(), Bot(0));
    // The user shares level 0 with the rest behind the leader, in whatever order the sort left them.
    const auto& ranking = Rules()->Ranking();
    // The place is an index into the ranking that starts at 0 for the leader, so anyone behind the
    // leader has 1 or more.
    EXPECT_GE(Rules()->UserPlayerPlace, 1);
    EXPECT_EQ(ranking.at(static_cast<size_t>(Rules()->UserPlayerPlace)).Get(), User());
    // Receiving the last gun does not end the match; that takes a kill made with it.
    EXPECT_TRUE(Lines("game_over").empty());

    // The leader dies once: back to the rifle.
    Kill(Bot(0), Bot(1));
    EXPECT_EQ(LevelOf(Bot(0)), 3);
    EXPECT_EQ(LevelOf(Bot(1)), 1);

    // Leading alone, the user is first.
    Climb(User(), Bot(1), 4);
    EXPECT_EQ(Rules()->UserPlayerPlace, 0);
    EXPECT_EQ(Mode()->LeaderPlayer.Get(), User());
}

// One row of the table: who makes the deciding kill, how far the user has come by then, and what
// the result screen must say.
struct LadderEnd {
    const char* name;
    int userLevel;  // where the user stands when a bot makes the last-gun kill; -1: the user makes it
    bool win;
    const char* placeLine;
};

class LadderEnds : public Ladder, public ::testing::WithParamInterface<LadderEnd> {};

TEST_P(LadderEnds, AKillWithTheLastGunDecidesTheMatchByTheUsersRank) {
    const LadderEnd c = GetParam();
    StartLadder();
    BeginMatch();
    Player* finisher = c.userLevel < 0 ? User() : Bot(0);
    // Four kills bring the finisher to the last gun without deciding anything, which the check on
    // the record confirms before the fifth.
    Climb(finisher, Bot(1), 4);
    // The user climbs on bot 2, so the finisher loses no level on the way. Rows with -1 skip this,
    // as the user is then the finisher.
    if (c.userLevel > 0) Climb(User(), Bot(2), c.userLevel);
    ASSERT_TRUE(Lines("game_over").empty());

    Kill(Bot(2), finisher);
    ASSERT_EQ(Lines("game_over").size(), 1u);
    EXPECT_NE(Lines("game_over")[0].find(c.win ? "\"win\":true" : "\"win\":false"), std::string::npos);
    ASSERT_EQ(Lines("match_ranked").size(), 1u);
    // The record counts places from 1, unlike UserPlayerPlace. With the user at level 2 and bot 0
    // at the top the line says 2; with both at level 4 the tie goes to the user and it says 1.
    EXPECT_NE(Lines("match_ranked")[0].find(c.win ? "\"place\":1" : "\"place\":2"), std::string::npos)
        << Lines("match_ranked")[0];

    Frames(kResultFrames);
    EXPECT_EQ(CompletedShown(), c.win);
    EXPECT_EQ(FailedShown(), !c.win);
    EXPECT_EQ(PlaceLine(), c.placeLine);
    auto* confetti = dynamic_cast<engine::ParticleSystem*>(TessalManager::Instance().ConfettiSystem());
    ASSERT_NE(confetti, nullptr) << "the boot scene's interface carries the confetti";
    EXPECT_EQ(confetti->IsAlive(), c.win) << "a win is celebrated";
    EXPECT_EQ(confetti->ParticleCount() > 0, c.win) << "with confetti to see";
    if (c.win) {
        // Lent to the level's camera for the burst, it comes home before that level goes.
        Game().OnNextLevelButton_Clicked(false);
        Frames(kFramesPerSecond);
        ASSERT_EQ(TessalManager::Instance().ConfettiSystem(), confetti);
        EXPECT_TRUE(confetti->Obj().IsChildOf(TessalManager::Instance().Obj()));
    }
    if (!c.win) {
        auto* fail = TessalManager::Instance().FailScreen();
        EXPECT_FALSE(fail->ButtonClaim->ActiveFlag()) << "a ranked match offers no revive";
        EXPECT_TRUE(fail->ButtonSkip->ActiveInTree());
    }
}

// The row names become part of the test names, so gtest needs them unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Table, LadderEnds,
                         ::testing::Values(LadderEnd{"UserMakesIt", -1, true, "1ST PLACE"},
                                           LadderEnd{"BotMakesItWithUserBelow", 2, false, "2ND PLACE"},
                                           LadderEnd{"BotMakesItWithUserTiedAtTheTop", 4, true, "1ST PLACE"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Ladder, AfterTheDecisionKillsChangeNothingAndNobodyComesBack) {
    StartLadder();
    BeginMatch();
    Climb(User(), Bot(0), 4);
    Kill(Bot(1), User());  // the decision
    ASSERT_EQ(Lines("game_over").size(), 1u);
    // Taken after the decision, so that the kill below, which would normally promote bot 2, can be
    // seen to leave the level alone.
    const int before = LevelOf(Bot(2));
    Kill(User(), Bot(2));  // a bullet still in flight
    EXPECT_EQ(Lines("game_over").size(), 1u) << "the match is not ended twice";
    EXPECT_EQ(LevelOf(Bot(2)), before);
    // 190 + 60 = 250 frames, well beyond the 180 of a respawn, so anyone due to come back would be
    // up by now.
    Frames(kResultFrames + kFramesPerSecond);
    EXPECT_TRUE(User()->IsDead) << "no respawn after the decision";
    EXPECT_TRUE(Bot(1)->IsDead);
    EXPECT_TRUE(CompletedShown());
    EXPECT_FALSE(FailedShown());
}

TEST_F(Ladder, TheUserComesBackAfterACountdownOfThreeAndABotAfterThreeSeconds) {
    StartLadder();
    BeginMatch();
    auto* message = TessalManager::Instance().Message();
    // The user and a bot fall at the same moment, so one run of frames times both returns.
    Kill(User(), Bot(0));
    Kill(Bot(1), Bot(0));
    std::vector<std::string> shown;
    // Runs 178 frames, two short of three seconds, so both must still be down after the loop.
    for (int f = 0; f < 3 * kFramesPerSecond - 2; ++f) {
        Frames(1);
        const std::string now = message->Textfield()->GetText();
        // Only a change of text is stored, which shrinks those frames to the three numbers in
        // their order.
        if (shown.empty() || shown.back() != now) shown.push_back(now);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Respawn in: 3", "Respawn in: 2", "Respawn in: 1"}));
    EXPECT_TRUE(User()->IsDead);
    EXPECT_TRUE(Bot(1)->IsDead);
    // Brings the total to 182 frames, just past the 180 at which both are due.
    Frames(4);
    EXPECT_FALSE(User()->IsDead);
    EXPECT_FALSE(Bot(1)->IsDead);
    EXPECT_TRUE(OnASpawnPoint(*User()));
    Frames(10);  // the message line shrinks away
    EXPECT_FALSE(message->Textfield()->Enabled()) << "the countdown is hidden";
}

TEST_F(Ladder, ADecisionWhileTheUserIsDownStopsTheRespawnCountdown) {
    StartLadder();
    BeginMatch();
    auto* message = TessalManager::Instance().Message();
    Climb(Bot(0), Bot(1), 4);
    Kill(User(), Bot(0));
    Frames(kFramesPerSecond / 2);
    ASSERT_EQ(message->Textfield()->GetText(), "Respawn in: 3");
    Kill(Bot(2), Bot(0));  // the decision
    ASSERT_EQ(Lines("game_over").size(), 1u);
    Frames(kFramesPerSecond + 10);  // past the next number and the line's shrink
    EXPECT_FALSE(message->Textfield()->Enabled()) << "the countdown is hidden";
    EXPECT_EQ(message->Textfield()->GetText(), "Respawn in: 3") << "no further number is shown";
}

TEST_F(Ladder, PickupsCountOnlyOnTheCounterUntilTheResultScreenPaysTheTakeOnce) {
    StartLadder(200);
    BeginMatch();
    ASSERT_EQ(User()->Money, 200);
    // Against the 200 at the start this makes a take of 90, the sum followed through the rest of
    // the test.
    User()->SetMoneyAmount(290);
    EXPECT_EQ(Game().Money(), 200) << "the balance waits for the end";
    EXPECT_EQ(Record()->Money, 200);

    Climb(User(), Bot(0), 4);
    Kill(Bot(1), User());
    Frames(kResultFrames);
    ASSERT_TRUE(CompletedShown());
    EXPECT_EQ(Mode()->CollectedMoney, 90);
    EXPECT_EQ(Game().Money(), 290);
    EXPECT_EQ(Text(TessalManager::Instance().SuccessScreen()->MoneyText), "+90");
    Frames(2 * kFramesPerSecond);
    EXPECT_EQ(Game().Money(), 290) << "paid once";

    // The five-fold claim adds four more takes; the save agrees.
    Game().OnNextLevelButton_Clicked(true);
    Frames(kFramesPerSecond);
    // The result screen has already paid 90, so the claim adds 360: 290 + 360 = 650, five takes on
    // top of the first 200.
    EXPECT_EQ(Game().Money(), 290 + 4 * 90);
    EXPECT_EQ(Record()->Money, 290 + 4 * 90);
}

TEST_F(Ladder, TheSaveKeepsTheGunEquippedBeforeTheMatchOrTheOneChosenInTheShop) {
    StartLadder(0, "shotgun");
    Game().SetMoney(10);  // a save while the user holds the ladder's pistol
    EXPECT_EQ(Record()->EquippedGunID, "shotgun");

    Mode()->OnUIGunSelected(GunAsset("resources/guns/Rifle.json"));
    EXPECT_EQ(User()->GetGunID(), "pistol") << "the ladder's first gun stays in hand";
    // The amount itself does not matter; changing the balance causes another save, which must now
    // hold the shop's choice.
    Game().SetMoney(20);
    EXPECT_EQ(Record()->EquippedGunID, "rifle");

    BeginMatch();
    Climb(User(), Bot(0), 4);
    Kill(Bot(1), User());
    Frames(kResultFrames);
    Game().OnNextLevelButton_Clicked(false);
    Frames(kFramesPerSecond);
    EXPECT_EQ(Record()->EquippedGunID, "rifle") << "the minigun of the ladder is not the user's";
}

// --- the timed token hunt ---

class Tokens : public RankedMode {
protected:
    void StartTokens(int seconds = 90, std::vector<std::string> guns = {"Pistol"}, int bots = 3,
                     int spawns = 4) {
        StartLevel({.rules = Rules::Tokens,
                    .spawns = spawns,
                    .enemiesNumber = bots,
                    .seconds = seconds,
                    .guns = std::move(guns)});
    }
    KillConfirmedGameMode* Rules() { return engine::FindFirst<KillConfirmedGameMode>(); }
    std::string TimerText() { return Text(TessalManager::Instance()._timer); }
    int TokensOnTheGround() {
        int n = 0;
        // A used token can still exist as an object, so it is skipped and only those still to be
        // picked up count.
        for (TokenCollectible* t : engine::FindAll<TokenCollectible>()) n += t->Used ? 0 : 1;
        return n;
    }
};

TEST_F(Tokens, TheCountdownRunsFromTheBeginShowsZeroInItsLastFrameAndEndsTheMatchOnce) {
    StartTokens(90);
    EXPECT_TRUE(TessalManager::Instance()._timer->Obj().ActiveFlag());
    EXPECT_TRUE(TessalManager::Instance()._tokenCounter->Obj().ActiveFlag());
    EXPECT_EQ(TimerText(), "01:30");
    for (const auto& p : Mode()->Players()) EXPECT_FALSE(p->IsActive());
    Frames(kFramesPerSecond);
    EXPECT_EQ(TimerText(), "01:30") << "the start screen takes no time off";
    EXPECT_FALSE(Rules()->CountdownRunning());

    BeginMatch();
    for (const auto& p : Mode()->Players()) EXPECT_TRUE(p->IsActive());
    // Nobody can die here, so nobody holds a token; the match runs to the bell.
    for (const auto& p : Mode()->Players()) {
        p->Health = 1e9f;
        p->SetHealth(1e9f);
    }
    // 90 * 60 - 1 = 5399 frames leave one frame, about 0.017 s, on the clock. That already reads
    // 00:00, yet the match must still be on.
    Frames(90 * kFramesPerSecond - 1);
    EXPECT_TRUE(Lines("game_over").empty());
    EXPECT_EQ(TimerText(), "00:00") << "the last second shows 0 (truncated towards zero)";
    Frames(2);
    EXPECT_EQ(TimerText(), "00:00");
    // Tested for exact equality: the time left has to stop at zero and not slip below it by part
    // of a frame.
    EXPECT_EQ(Rules()->GameTimeLeft, 0.0f);
    ASSERT_EQ(Lines("game_over").size(), 1u);
    EXPECT_NE(Lines("game_over")[0].find("\"win\":true"), std::string::npos) << "nobody holds more than 0";
    Frames(kResultFrames);
    EXPECT_EQ(Lines("game_over").size(), 1u);
    EXPECT_TRUE(CompletedShown());
}

TEST_F(Tokens, ADeathCostsATokenButNeverBelowNoneAndAlwaysDropsOne) {
    StartTokens();
    BeginMatch();
    Kill(Bot(0), Bot(1));
    EXPECT_EQ(Bot(0)->Tokens, 0);
    EXPECT_EQ(TokensOnTheGround(), 1) << "a token drops even from someone with none";

    Bot(1)->SetTokensAmount(3);
    Kill(Bot(1), Bot(2));
    EXPECT_EQ(Bot(1)->Tokens, 2);
    // One token for each of the two deaths. No frame has run in between, so nobody could have
    // walked over the first.
    EXPECT_EQ(TokensOnTheGround(), 2);
    EXPECT_EQ(Rules()->Ranking().front().Get(), Bot(1)) << "the ranking was refreshed";

    User()->SetTokensAmount(5);
    EXPECT_EQ(Text(TessalManager::Instance().Tokens().currencyText), "5");
    // Setting the amount re-sorts the ranking at once: 5 tokens pass the 2 that bot 1 has left.
    EXPECT_EQ(Rules()->Ranking().front().Get(), User());
    Frames(3 * kFramesPerSecond + 2);
    EXPECT_FALSE(Bot(0)->IsDead) << "back after 3 s";
}

TEST_F(Tokens, ADownedUserSeesItsOwnCountdownAndTheMessageLineStaysQuiet) {
    StartTokens(5);
    Frames(1);
    EXPECT_EQ(HintLine(), "TOKEN HUNT: grab the most tokens in 5 s") << "the level's own length";
    BeginMatch();
    const engine::Text* countdown = engine::FindFirst<RespawnCountdown>()->CountdownText.Get();
    ASSERT_NE(countdown, nullptr);
    const auto* message = TessalManager::Instance().Message();
    // A hidden line reads as "", so its disappearance becomes an entry of its own at the end of
    // the list below.
    auto shownLine = [&] { return countdown->Obj().ActiveInTree() ? countdown->GetText() : std::string(); };
    Frames(1);
    EXPECT_EQ(shownLine(), "") << "nothing while the user stands";

    Kill(User(), Bot(0));
    std::vector<std::string> shown;
    // 184 frames reach a little past the respawn at 180, far enough to see the line vanish.
    for (int f = 0; f < 3 * kFramesPerSecond + 4; ++f) {
        Frames(1);
        if (shown.empty() || shown.back() != shownLine()) shown.push_back(shownLine());
        EXPECT_FALSE(message->Textfield()->Enabled()) << "the token hunt announces nothing, frame " << f;
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"BACK IN 3", "BACK IN 2", "BACK IN 1", ""}));
    EXPECT_FALSE(User()->IsDead);

    // Down again a second before the bell: the countdown goes with the match.
    Frames(kFramesPerSecond);
    Kill(User(), Bot(0));
    Frames(2);
    ASSERT_EQ(shownLine(), "BACK IN 3");
    // Since the begin 1 + 184 + 60 + 2 = 247 frames have passed, and these 60 make 307, beyond the
    // 300 of a five-second match. The user's new wait of 180 frames is not over by then, so the
    // line goes because of the bell and not because of a respawn.
    Frames(kFramesPerSecond);
    ASSERT_EQ(Lines("game_over").size(), 1u);
    EXPECT_EQ(shownLine(), "");
}

TEST_F(Tokens, TheGunsFollowTheRotationFromARandomStartSoEachIsGiven) {
    StartTokens(90, {"Pistol", "Shotgun", "Rifle"}, 4, 6);
    const std::vector<std::string> order = {"pistol", "shotgun", "rifle"};
    const auto& players = Mode()->Players();
    ASSERT_EQ(players.size(), 5u);
    const auto first = std::find(order.begin(), order.end(), players[0]->GetGunID());
    ASSERT_NE(first, order.end());
    // The start is random, so it is read off the first player and the others are checked against
    // it.
    const size_t start = static_cast<size_t>(first - order.begin());
    // The order wraps round: from shotgun, index 1, the five get shotgun, rifle, pistol, shotgun,
    // rifle. With more players than guns, each gun turns up whatever the start.
    for (size_t j = 0; j < players.size(); ++j)
        EXPECT_EQ(players[j]->GetGunID(), order[(start + j) % order.size()]) << "combatant " << j;
}

// One row of the table: the tokens that the user and bot 1 hold at the bell, and the ending they
// must lead to.
struct TokenEnd {
    const char* name;
    int user, bestBot;
    bool win;
    const char* placeLine;
};

class TokenEnds : public Tokens, public ::testing::WithParamInterface<TokenEnd> {};

TEST_P(TokenEnds, TheUserWinsWhenNobodyHoldsMoreTokens) {
    const TokenEnd c = GetParam();
    StartTokens(2);
    BeginMatch();
    User()->SetTokensAmount(c.user);
    Bot(1)->SetTokensAmount(c.bestBot);
    // Two frames beyond the two-second match, so the bell has gone before the record is read.
    Frames(2 * kFramesPerSecond + 2);
    ASSERT_EQ(Lines("game_over").size(), 1u);
    EXPECT_NE(Lines("game_over")[0].find(c.win ? "\"win\":true" : "\"win\":false"), std::string::npos);
    // Shows that the result is fixed at the bell. In the row Behind the user goes from 1 to 6,
    // above the bot's 2, and must still read second with 1 token.
    User()->SetTokensAmount(c.user + 5);  // a token still flying in after the bell
    Frames(kResultFrames);
    EXPECT_EQ(CompletedShown(), c.win);
    EXPECT_EQ(FailedShown(), !c.win);
    EXPECT_EQ(PlaceLine(), c.placeLine) << "the place and tokens of the bell";
}

// The rows cover a lead, a tie that goes to the user, and a defeat whose single token also tests
// the singular wording.
INSTANTIATE_TEST_SUITE_P(Table, TokenEnds,
                         ::testing::Values(TokenEnd{"Ahead", 4, 2, true, "1ST PLACE, 4 TOKENS"},
                                           TokenEnd{"TiedAtTheTop", 3, 3, true, "1ST PLACE, 3 TOKENS"},
                                           TokenEnd{"Behind", 1, 2, false, "2ND PLACE, 1 TOKEN"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tokens, AKillAfterTheBellChangesNothing) {
    StartTokens(1);
    BeginMatch();
    Frames(kFramesPerSecond + 2);
    ASSERT_EQ(Lines("game_over").size(), 1u);
    Kill(Bot(0), Bot(1));
    // During the match each death drops a token; after the bell this one must leave none.
    EXPECT_EQ(TokensOnTheGround(), 0);
    // 250 frames, more than the 180 of a respawn and the result wait together with its margin, so
    // a late return or a second result screen would have shown by now.
    Frames(kResultFrames + kFramesPerSecond);
    EXPECT_TRUE(Bot(0)->IsDead);
    EXPECT_EQ(Lines("game_over").size(), 1u);
    EXPECT_EQ(Lines("result_screen_shown").size(), 1u);
}

}  // namespace
