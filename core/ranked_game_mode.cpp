/*
 * Runs a ranked match from the first frame to the result screen, while a derived rule set supplies
 * the combatants through SetUp and the ranking through ScoreOf. BeginGame clears the last decision
 * and notes the balance, EndMatch freezes the user's place and score before it calls GameOver, and
 * OnProcessGameOver pays the take and opens a screen. The decided flag ties these together: it is
 * cleared when a match begins and stops a second decision. The user's gun choice travels
 * separately in equippedGunId, from the save record to GunToSave.
 */
#include "core/ranked_game_mode.hpp"

#include <algorithm>
#include <string>

#include "combat/player.hpp"
#include "core/flow_record.hpp"
#include "core/flow_ui.hpp"
#include "core/game_controller.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/scene/engine.hpp"
#include "progress/items/player_gun_definition.hpp"
#include "progress/save/save_data.hpp"
#include "progress/save/save_manager.hpp"

void RankedGameMode::OnFirstFrame() {
    BaseGameMode::OnFirstFrame();
    // Read before SetUp arms anyone, so the id comes from the save record and not from a gun of
    // the match. Without a record the id keeps its earlier value.
    KeepEquippedGun();
    SetUp();
    IsGameBegin = true;
    FlowRecord::NoteIfRecording("level_ready")
        .Int("level", GameController::Instance().CurrentLevel())
        .Int("players", static_cast<std::int64_t>(players.size()))
        .Str("mode", RecordName());
}

void RankedGameMode::KeepEquippedGun() {
    if (SaveData* record = SaveManager::Instance().Get<SaveData>()) equippedGunId = record->EquippedGunID;
}

void RankedGameMode::BeginGame() {
    // The old result is cleared and the balance noted before the base class begins the match.
    // OnMatchBegun comes last, when the players are already active.
    decided = false;
    finalPlace = 0;
    finalScore = 0;
    moneyAtBegin = GameController::Instance().Money();
    BaseGameMode::BeginGame();
    for (const auto& player : players)
        if (player) player->Activate();
    OnMatchBegun();
}

void RankedGameMode::OnUIGunSelected(std::shared_ptr<PlayerGunDefinition> gun) {
    // The match hands out its own guns; the choice is the one the user takes into the stage levels.
    if (!gun) return;
    // The choice is held here as well as in the record, so GunToSave can return it even when there
    // is no record to write to.
    equippedGunId = gun->id;
    if (SaveData* record = SaveManager::Instance().Get<SaveData>()) record->EquippedGunID = gun->id;
}

std::string RankedGameMode::GunToSave() const {
    return equippedGunId;
}

void RankedGameMode::OnMoneyAmountChanged(Player* player, int) {
    // Only the counter: the balance is paid once the match is over.
    if (player && UserPlayer == player) flow_ui::SetMoney(player->Money, true);
}

// Ties share the better place: with scores 5, 5 and 3, both fives are place 1 and the three is
// place 3. Without a user the result is 0, which EndMatch never takes for a win.
int RankedGameMode::UserPlace() const {
    if (!UserPlayer) return 0;
    const int mine = ScoreOf(*UserPlayer);
    int above = 0;
    for (const auto& p : players)
        if (p && ScoreOf(*p) > mine) ++above;
    return above + 1;
}

void RankedGameMode::EndMatch() {
    if (decided) return;
    // Set before GameOver, so a call to EndMatch that comes back from there returns at once.
    decided = true;
    const int place = UserPlace();
    finalPlace = place;
    finalScore = UserPlayer ? ScoreOf(*UserPlayer) : 0;
    FlowRecord::NoteIfRecording("match_ranked")
        .Str("mode", RecordName())
        .Int("place", place)
        .Int("players", static_cast<std::int64_t>(players.size()))
        .Int("score", finalScore);
    GameOver(UserPlayer && place == 1);
}

engine::FrameRoutine RankedGameMode::OnProcessGameOver(bool win) {
    co_await engine::NextFrame{};
    for (const auto& player : players)
        if (player) player->OnGameOver();
    co_await engine::WaitSeconds{kResultDelaySeconds};
    GameController& game = GameController::Instance();
    // Worked out after the wait, so money the user gains during it still counts. Starting from a
    // balance of 120 and ending with 150 gives a take of 30, which is added to whatever the
    // balance is now.
    CollectedMoney = UserPlayer ? UserPlayer->Money - moneyAtBegin : 0;
    if (CollectedMoney != 0) game.SetMoney(game.Money() + CollectedMoney);
    // The screens count levels from 1. A ranked match is over once decided: no revive.
    if (win)
        flow_ui::ShowLevelCompletedScreen(game.CurrentLevel() + 1, CollectedMoney);
    else
        flow_ui::ShowLevelFailedScreen(game.CurrentLevel() + 1, /*reviveOffered=*/false);
}

engine::Vec3 RankedGameMode::RandomSpawnPosition(
    const std::vector<engine::Ref<engine::SceneObject>>& points) const {
    if (points.empty()) return Obj().Position();
    const engine::SceneObject* point =
        points[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(points.size())))].Get();
    // An empty entry falls back to the mode's own position; no second entry is drawn.
    return point ? point->Position() : Obj().Position();
}

void RankedGameMode::RegisterUserAndPlaceEveryone(
    const engine::AssetRef<engine::ObjectTemplate>& userPrefab,
    const std::vector<engine::Ref<engine::SceneObject>>& spawns) {
    if (!userPrefab) {
        ReportSetupError("UserPlayerPrefab is not set; the level has no user character");
    } else {
        engine::SceneObject* rig = engine::MakeCopy(*userPrefab.Get());
        Player* user = rig->FindBelow<Player>();
        if (!user) ReportSetupError("the UserPlayerPrefab copy holds no active Player");
        RegisterPlayer(user, false);
    }
    std::vector<engine::SceneObject*> points = ShuffledPoints(spawns);
    // Players and points are paired by index, so no point in the list is used twice. With six
    // players and four points, the last two stay where they were made.
    for (size_t k = 0; k < players.size() && k < points.size(); ++k)
        if (players[k]) players[k]->RespawnAt(points[k]->Position());
}

std::vector<engine::SceneObject*> RankedGameMode::ShuffledPoints(
    const std::vector<engine::Ref<engine::SceneObject>>& points) const {
    std::vector<std::pair<float, engine::SceneObject*>> keyed;
    keyed.reserve(points.size());
    for (const auto& p : points)
        if (p) keyed.emplace_back(engine::Random::Value(), p.Get());
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<engine::SceneObject*> out;
    out.reserve(keyed.size());
    for (const auto& k : keyed) out.push_back(k.second);
    return out;
}

void RankedGameMode::ReportSetupError(std::string_view what) const {
    engine::Log::Error(std::string(Type().name) + " on '" + Obj().Name() + "': " + std::string(what));
}
