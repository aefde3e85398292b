#pragma once
// What the two ranked rule sets (the gun ladder and the timed token hunt) share around their own rules:
// the set-up on the first frame followed by the ready report, the begin through GameController, one
// decision per match (the user wins exactly when ranked first, ties at the top included), the 3 s wait
// after it, the level's take paid into the balance once as the result screen opens, and the user's
// equipped gun kept apart from the gun the match hands out. The counters of the HUD show the match's
// own money; the balance changes only when the match is over.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/base_game_mode.hpp"

class RankedGameMode : public BaseGameMode {
    ARENA_BEHAVIOUR(RankedGameMode, BaseGameMode)
public:
    static void Reflect(engine::TypeBuilder<RankedGameMode>&) {}

    // Seconds between the decision and the result screen.
    static constexpr float kResultDelaySeconds = 3.0f;

    void OnFirstFrame() override;
    void BeginGame() override;
    void OnUIGunSelected(std::shared_ptr<PlayerGunDefinition> gun) override;
    void OnMoneyAmountChanged(Player* player, int amount) override;
    engine::FrameRoutine OnProcessGameOver(bool win) override;
    std::string GunToSave() const override;

    // The match has been won or lost; nothing that happens afterwards counts.
    bool Decided() const { return decided; }
    // The user's 1-based place: one more than the number of combatants scoring strictly more.
    int UserPlace() const;
    // The user's place and score when the match was decided (0 before); later pickups do not move them.
    int FinalPlace() const { return finalPlace; }
    int FinalScore() const { return finalScore; }

protected:
    // Makes, registers, places and arms the combatants.
    virtual void SetUp() = 0;
    // What the ranking is by: ladder level or tokens.
    virtual int ScoreOf(const Player& player) const = 0;
    // Name of the rule set on the flow's record.
    virtual std::string_view RecordName() const = 0;
    // The match has just begun.
    virtual void OnMatchBegun() {}

    // Decides the match once: the user wins when nobody scores more.
    void EndMatch();
    // The balance's gun, not the one the match put in the user's hands.
    void KeepEquippedGun();
    // A uniformly random entry of the authored points, or the mode's own position when there is none.
    engine::Vec3 RandomSpawnPosition(const std::vector<engine::Ref<engine::SceneObject>>& points) const;
    // The authored points in a random order (one uniform key each).
    std::vector<engine::SceneObject*> ShuffledPoints(
        const std::vector<engine::Ref<engine::SceneObject>>& points) const;
    void ReportSetupError(std::string_view what) const;
    // After the bots: makes and registers the user's character from its template, then puts everyone on a
    // spawn point of their own in a random order (the set-up both ranked rule sets share).
    void RegisterUserAndPlaceEveryone(const engine::AssetRef<engine::ObjectTemplate>& userPrefab,
                                      const std::vector<engine::Ref<engine::SceneObject>>& spawns);

private:
    bool decided = false;
    int finalPlace = 0;
    int finalScore = 0;
    std::int32_t moneyAtBegin = 0;
    std::string equippedGunId;
};
