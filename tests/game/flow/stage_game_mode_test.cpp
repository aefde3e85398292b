// The last-one-standing rules through the real boot scene and flow, on a small level built here: a floor,
// a chosen number of spawn points and a StageGameMode with the game's own character, money and gun
// templates. Covers set-up (bot count, placement, arming, seeding), the end of the match, revive and the
// level's take.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "combat/guns/gun.hpp"
#include "combat/skins/player_skin.hpp"
#include "combat/skins/player_skin_controller.hpp"
#include "core/level_loader.hpp"
#include "core/stage_game_mode.hpp"
#include "platform/physics/collider.hpp"
#include "progress/items/player_gun_definition.hpp"
#include "progress/save/save_data.hpp"
#include "progress/save/save_manager.hpp"
#include "tests/game/flow/flow_fixture.hpp"
#include "ui/kit/screen_fail.hpp"
#include "ui/kit/screen_success.hpp"
#include "ui/kit/tessal_manager.hpp"
#include "world/spawn.hpp"

using KelvaneTessal::Core::TessalManager;

namespace {

constexpr int kFramesPerSecond = 60;
constexpr int kResultDelayFrames = 2 * kFramesPerSecond;

struct LevelSetup {
    int spawns = 3;
    int enemiesNumber = 2;
    int seed = -1;
};

// What the start of the run reads from the save record.
struct SavedProgress {
    int level = 0;
    int money = 0;
    std::string equippedGun;
};

class StageMode : public test::FlowFixture {
protected:
    // Boots the game with `saved` in the record and every level replaced by one built from `setup`, and
    // waits on the start screen until the level is ready.
    void StartLevel(LevelSetup setup, SavedProgress saved = {}) {
        // The default skin's definition does not name its template yet; without it there is no crown.
        engine::ContentErrors errors;
        auto skin = std::dynamic_pointer_cast<Skins::PlayerSkinDefinition>(
            library->LoadAsset("resources/skins/Default.json", errors));
        ASSERT_TRUE(skin) << errors.ToString();
        if (!skin->PlayerSkinPrefab) skin->PlayerSkinPrefab = Template("templates/combat/skins/Default.json");
        Boot();
        SaveData* record = SaveManager::Instance().Get<SaveData>();
        record->Level = saved.level;
        record->Money = saved.money;
        record->EquippedGunID = saved.equippedGun;
        std::vector<engine::BuildEntry> list = Engine().Scenes().BuildList();
        for (size_t i = 1; i < list.size(); ++i)
            list[i] = {"scenes/StageTest.json", [this, setup](engine::Scene& s) { BuildLevel(s, setup); }};
        Engine().Scenes().SetBuildList(std::move(list));
        UntilReady();
    }

    void BuildLevel(engine::Scene& scene, const LevelSetup& setup) {
        engine::SceneObject* floor = scene.CreateRoot("Floor");
        floor->SetPosition({0, -0.5f, 0});
        floor->SetFlags(engine::kObjectNavigationStatic);
        floor->AddBehaviour<engine::BoxCollider>()->size = {40, 1, 40};
        for (int i = 0; i < setup.spawns; ++i) {
            engine::SceneObject* point = scene.CreateRoot("Spawn " + std::to_string(i));
            point->SetPosition(SpawnPosition(i));
            point->AddBehaviour<Spawn>()->SpawnHealth = false;
        }
        auto* mode = scene.CreateRoot("Game Mode")->AddBehaviour<StageGameMode>();
        for (const char* id : {"Pistol", "Shotgun", "Rifle", "Minigun"})
            mode->Guns.emplace_back(GunAsset(std::string("resources/guns/") + id + ".json"));
        mode->EnemyPrefab = Template("templates/combat/Bot.json");
        mode->UserPlayerPrefab = Template("templates/combat/User.json");
        mode->MoneyPrefab = Template("templates/pickups/Money.json");
        mode->EnemiesNumber = setup.enemiesNumber;
        // No drops: every change of money in these tests is one the test makes.
        mode->MoneyPacksPerKill = 0;
        mode->Seed = setup.seed;
    }
    // Far enough apart that no two characters start within each other's reach of a spawn point.
    static engine::Vec3 SpawnPosition(int i) {
        const float angle = 2.0f * 3.14159265f * static_cast<float>(i) / 10.0f;
        return {12.0f * std::cos(angle), 0.0f, 12.0f * std::sin(angle)};
    }
    std::shared_ptr<engine::ObjectTemplate> Template(const std::string& path) {
        engine::ContentErrors errors;
        auto t = library->LoadTemplate(path, errors);
        EXPECT_TRUE(t) << errors.ToString();
        return t;
    }
    std::shared_ptr<PlayerGunDefinition> GunAsset(const std::string& path) {
        engine::ContentErrors errors;
        auto gun = std::dynamic_pointer_cast<PlayerGunDefinition>(library->LoadAsset(path, errors));
        EXPECT_TRUE(gun) << errors.ToString();
        return gun;
    }

    StageGameMode* Stage() { return engine::FindFirst<StageGameMode>(); }
    Player* User() { return Mode()->UserPlayer.Get(); }
    Player* Bot(size_t i) { return Mode()->Enemies().at(i).Get(); }
    static void Kill(Player* victim, Player* killer) {
        victim->Hit(victim->Health * 10, killer ? killer->ActiveGun.Get() : nullptr, nullptr,
                    engine::Vec3::Forward());
    }
    // Index of the spawn point the character stands on (horizontally), or -1.
    int SpawnUnder(const Player& p) const {
        const engine::Vec3 at = p.Obj().Position();
        for (int i = 0; i < 10; ++i) {
            const engine::Vec3 s = SpawnPosition(i);
            if (std::abs(at.x - s.x) < 0.05f && std::abs(at.z - s.z) < 0.05f) return i;
        }
        return -1;
    }
    // Reloads the level the way a restart does and waits for the new mode to be ready.
    void ReloadLevel() {
        engine::Ref<BaseGameMode> old = Mode();
        LevelLoader::Instance().Restart();
        for (int i = 0; i < 120; ++i) {
            Engine().Tick();
            if (BaseGameMode* m = Mode(); m && m != old.Get() && m->IsGameBegin) return;
        }
        FAIL() << "the reloaded level never became ready";
    }
    bool CompletedShown() { return TessalManager::Instance().SuccessScreen()->Obj().ActiveFlag(); }
    bool FailedShown() { return TessalManager::Instance().FailScreen()->Obj().ActiveFlag(); }
    static bool CrownOn(const Player& p) {
        const Skins::PlayerSkin* skin = p.SkinController() ? p.SkinController()->Skin.Get() : nullptr;
        return skin && skin->Crown && skin->Crown->ActiveFlag();
    }
};

// --- set-up ---

struct SpawnCountCase {
    int spawns;
    int enemiesNumber;
    int bots;
};

class StageSpawnCounts : public StageMode, public ::testing::WithParamInterface<SpawnCountCase> {};

TEST_P(StageSpawnCounts, MakesOneBotFewerThanTheSpawnPointsAtMostAndPutsEveryoneOnADifferentOne) {
    const SpawnCountCase c = GetParam();
    StartLevel({.spawns = c.spawns, .enemiesNumber = c.enemiesNumber});
    ASSERT_EQ(Mode()->Enemies().size(), static_cast<size_t>(c.bots));
    ASSERT_EQ(Mode()->Players().size(), static_cast<size_t>(c.bots + 1));
    ASSERT_TRUE(User());
    EXPECT_EQ(Mode()->Players().back().Get(), User()) << "bots are registered first, then the user";

    if (c.spawns > 0) {
        std::vector<int> taken;
        for (const auto& p : Mode()->Players()) taken.push_back(SpawnUnder(*p));
        EXPECT_EQ(std::count(taken.begin(), taken.end(), -1), 0) << "everyone starts on a spawn point";
        std::sort(taken.begin(), taken.end());
        EXPECT_EQ(std::adjacent_find(taken.begin(), taken.end()), taken.end()) << "no spawn point is shared";
    }
    if (c.bots == 0) {
        // Alone, the user has nobody to kill: the match never ends by itself.
        BeginMatch();
        Frames(3 * kFramesPerSecond);
        EXPECT_TRUE(Lines("game_over").empty());
        EXPECT_FALSE(User()->IsDead);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, StageSpawnCounts,
                         ::testing::Values(SpawnCountCase{.spawns = 4, .enemiesNumber = 10, .bots = 3},
                                           SpawnCountCase{.spawns = 6, .enemiesNumber = 2, .bots = 2},
                                           SpawnCountCase{.spawns = 1, .enemiesNumber = 10, .bots = 0},
                                           SpawnCountCase{.spawns = 0, .enemiesNumber = 3, .bots = 0},
                                           SpawnCountCase{.spawns = 5, .enemiesNumber = 0, .bots = 0}),
                         [](const auto& info) {
                             return std::to_string(info.param.spawns) + "Spawns" +
                                    std::to_string(info.param.enemiesNumber) + "Wanted";
                         });

struct Placement {
    std::vector<int> spawnOfPlayer;
    std::vector<std::string> gunOfPlayer;
    bool operator==(const Placement&) const = default;
};

class StageSeed : public StageMode {
protected:
    Placement Current() {
        Placement s;
        for (const auto& p : Mode()->Players()) {
            s.spawnOfPlayer.push_back(SpawnUnder(*p));
            s.gunOfPlayer.push_back(p->GetGunID());
        }
        return s;
    }
};

TEST_F(StageSeed, ASeededLevelRepeatsItsSpawnOrderAndBotGunsOnEveryStart) {
    StartLevel({.spawns = 8, .enemiesNumber = 6, .seed = 7}, {.equippedGun = "rifle"});
    const Placement first = Current();
    EXPECT_EQ(first.gunOfPlayer.back(), "rifle") << "the user holds the saved gun";
    // Bots draw from the whole list: with six of them at least two different guns come up.
    std::vector<std::string> botGuns(first.gunOfPlayer.begin(), first.gunOfPlayer.end() - 1);
    std::sort(botGuns.begin(), botGuns.end());
    EXPECT_GT(std::unique(botGuns.begin(), botGuns.end()) - botGuns.begin(), 1);

    Frames(30);  // the random stream moves on in between
    ReloadLevel();
    EXPECT_EQ(Current(), first);
}

TEST_F(StageSeed, AnUnseededLevelIsPlacedAfreshOnEveryStart) {
    StartLevel({.spawns = 8, .enemiesNumber = 6, .seed = -1});
    const Placement first = Current();
    Frames(30);
    ReloadLevel();
    EXPECT_NE(Current(), first);
}

// --- the end of the match ---

struct EndCase {
    const char* name;
    bool userWins;
};

class StageMatchEnd : public StageMode, public ::testing::WithParamInterface<EndCase> {};

TEST_P(StageMatchEnd, OpensTheResultScreenTwoSecondsAfterTheDecidingKillWithTheLevelCountedFromOne) {
    const bool win = GetParam().userWins;
    StartLevel({.spawns = 3, .enemiesNumber = 2}, {.level = 4});
    // The skins of characters the mode makes do not get their first frame here, so the crown is still up
    // from the template; put it down so that the win has to raise it.
    User()->OnLeaderPositionChanged(false);
    ASSERT_FALSE(CrownOn(*User()));
    BeginMatch();
    if (win) {
        Kill(Bot(0), User());
        EXPECT_TRUE(Lines("game_over").empty()) << "a bot is still standing";
        Kill(Bot(1), User());
    } else {
        Kill(User(), Bot(0));  // the other bot still lives
    }

    ASSERT_EQ(Lines("game_over").size(), 1u);
    const std::string over = Lines("game_over")[0];
    EXPECT_NE(over.find(win ? "\"win\":true" : "\"win\":false"), std::string::npos) << over;
    if (win) {
        EXPECT_EQ(Mode()->LeaderPlayer.Get(), User());
        EXPECT_TRUE(CrownOn(*User()));
    } else {
        EXPECT_NE(over.find("\"leader\":null"), std::string::npos) << over;
        EXPECT_FALSE(Mode()->LeaderPlayer);
        EXPECT_FALSE(CrownOn(*User()));
    }
    for (const auto& p : Mode()->Players()) EXPECT_TRUE(p->IsGameOver()) << p->Obj().Name();

    Frames(kResultDelayFrames - 2);
    EXPECT_FALSE(CompletedShown());
    EXPECT_FALSE(FailedShown());
    Frames(4);
    EXPECT_EQ(CompletedShown(), win);
    EXPECT_EQ(FailedShown(), !win);
    if (win)
        EXPECT_EQ(TessalManager::Instance().SuccessScreen()->levelText->GetText(), "LEVEL 5");
    else
        EXPECT_EQ(TessalManager::Instance().FailScreen()->LevelText->GetText(), "LEVEL 5");
}

INSTANTIATE_TEST_SUITE_P(Table, StageMatchEnd,
                         ::testing::Values(EndCase{"UserKillsTheLastBot", true},
                                           EndCase{"ABotKillsTheUser", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StageMode, ABotKillingABotLeavesTheMatchRunningUntilTheUserIsAlone) {
    StartLevel({.spawns = 4, .enemiesNumber = 3});
    BeginMatch();
    Kill(Bot(1), Bot(0));
    Kill(Bot(2), Bot(0));  // the user and one bot are left
    EXPECT_TRUE(Lines("game_over").empty());
    EXPECT_TRUE(Game().PendingGameStart());
    for (const auto& p : Mode()->Players()) EXPECT_FALSE(p->IsGameOver()) << p->Obj().Name();

    Kill(Bot(0), User());
    ASSERT_EQ(Lines("game_over").size(), 1u);
    EXPECT_NE(Lines("game_over")[0].find("\"win\":true"), std::string::npos);
}

TEST_F(StageMode, AKillAfterTheWinDecidesNothingMore) {
    StartLevel({.spawns = 3, .enemiesNumber = 2});
    BeginMatch();
    Kill(Bot(0), User());
    Kill(Bot(1), User());
    // A bullet still in flight from the last bot reaches the user after the win.
    Kill(User(), Bot(1));
    Frames(kResultDelayFrames + 10);
    ASSERT_EQ(Lines("game_over").size(), 1u);
    EXPECT_NE(Lines("game_over")[0].find("\"win\":true"), std::string::npos);
    EXPECT_FALSE(FailedShown());
}

TEST_F(StageMode, AWinCalledWhileTheUserIsDeadOpensNoScreen) {
    StartLevel({.spawns = 3, .enemiesNumber = 2});
    BeginMatch();
    Kill(User(), nullptr);  // a death nobody is credited with decides nothing
    EXPECT_TRUE(Lines("game_over").empty());
    Mode()->GameOver(true);
    Frames(kResultDelayFrames + 10);
    EXPECT_FALSE(CompletedShown());
    EXPECT_FALSE(FailedShown());
}

// --- revive ---

TEST_F(StageMode, ReviveBringsTheUserBackOnASpawnPointAtFullHealthAndLeavesTheBotsAsTheyAre) {
    StartLevel({.spawns = 3, .enemiesNumber = 2});
    BeginMatch();
    Bot(1)->SetHealth(Bot(1)->Health * 0.5f);
    User()->Obj().SetPosition({0, 0, 0});  // away from every spawn point
    Kill(User(), Bot(0));
    Frames(kResultDelayFrames + 2);
    ASSERT_TRUE(FailedShown());

    std::vector<engine::Vec3> botsAt;
    for (const auto& bot : Mode()->Enemies()) botsAt.push_back(bot->Obj().Position());
    GameController::Instance().OnReviveButton_Clicked(true);
    for (int i = 0; i < 10 && User()->IsDead; ++i) Engine().Tick();
    ASSERT_FALSE(User()->IsDead);

    EXPECT_TRUE(User()->Obj().ActiveFlag());
    EXPECT_EQ(User()->CurrentHealth, User()->Health);
    EXPECT_NE(SpawnUnder(*User()), -1);
    for (const auto& p : Mode()->Players()) EXPECT_FALSE(p->IsGameOver()) << p->Obj().Name() << " resumes";
    for (size_t i = 0; i < botsAt.size(); ++i) {
        EXPECT_LT((Bot(i)->Obj().Position() - botsAt[i]).Length(), 0.2f) << "bot " << i << " stays put";
        EXPECT_FALSE(Bot(i)->IsDead);
    }
    EXPECT_EQ(Bot(1)->CurrentHealth, Bot(1)->Health * 0.5f) << "bots are not healed";

    Kill(User(), Bot(1));
    ASSERT_EQ(Lines("game_over").size(), 2u) << "a later kill ends the match again";
    Frames(kResultDelayFrames + 2);
    EXPECT_TRUE(FailedShown());
}

// --- the level's take ---

struct TakeCase {
    const char* name;
    int savedMoney;
    bool buyShotgunOnStartScreen;
    int pickedUp;
};

class StageTake : public StageMode, public ::testing::WithParamInterface<TakeCase> {};

TEST_P(StageTake, IsWhatTheUserGainedSinceTheMatchBegan) {
    const TakeCase c = GetParam();
    StartLevel({.spawns = 3, .enemiesNumber = 2}, {.money = c.savedMoney});
    EXPECT_EQ(Stage()->MoneyOnStart(), c.savedMoney) << "taken when the level became ready";
    if (c.buyShotgunOnStartScreen) {
        ASSERT_TRUE(Game().PurchaseGun(GunAsset("resources/guns/Shotgun.json")));
        ASSERT_LT(Game().Money(), c.savedMoney);
    }
    BeginMatch();
    User()->SetMoneyAmount(User()->Money + c.pickedUp);
    Win();
    Frames(kResultDelayFrames + 2);
    ASSERT_TRUE(CompletedShown());
    EXPECT_EQ(Mode()->CollectedMoney, c.pickedUp);
    EXPECT_EQ(TessalManager::Instance().SuccessScreen()->MoneyText->GetText(),
              "+" + std::to_string(c.pickedUp));
}

INSTANTIATE_TEST_SUITE_P(
    Table, StageTake,
    ::testing::Values(TakeCase{"From200To290", 200, false, 90},
                      // Bought after the level was ready: the price is not charged against the take.
                      TakeCase{"GunBoughtOnTheStartScreen", 300, true, 90}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
