#pragma once
// The real game on the authored levels: boots the boot scene, then loads a level of the loader's list
// by its level number and waits until its stage mode has placed everyone.
#include <iterator>
#include <string>
#include <string_view>

#include "combat/ai/ai_tasks.hpp"
#include "core/level_loader.hpp"
#include "core/stage_game_mode.hpp"
#include "tests/game/flow/flow_fixture.hpp"

namespace test {

class LevelFixture : public FlowFixture {
public:
    static constexpr int kStageCount = 6;
    // The loader's list, as the player meets it: stages with a ladder and a token level between them.
    static constexpr const char* kLevelScenes[] = {"Stage1", "Stage2",  "Ladder1", "Stage3",  "Tokens1",
                                                   "Stage4", "Ladder2", "Stage5",  "Tokens2", "Stage6"};
    static constexpr int kLevelCount = static_cast<int>(std::size(kLevelScenes));

    static std::string StageName(int stage) { return "Stage" + std::to_string(stage + 1); }
    // The 0-based level number at which stage `stage` (0-based) is played.
    static int LevelOfStage(int stage) {
        for (int level = 0, seen = 0; level < kLevelCount; ++level)
            if (std::string_view(kLevelScenes[level]).starts_with("Stage") && seen++ == stage) return level;
        return -1;
    }

protected:
    // Boots and loads stage number `stage` (0-based) from its place in the list; fails the test when it
    // never becomes ready.
    void LoadStage(int stage) {
        Boot();
        UntilReady();
        RegisterAiTasks(runtime->Trees().Tasks());
        const int level = LevelOfStage(stage);
        if (level == 0) return;
        engine::FindFirst<LevelLoader>()->LoadLevelByIndex(level);
        for (int i = 0; i < 240; ++i) {
            Engine().Tick();
            if (StageGameMode* m = StageMode(); m && m->IsGameBegin) return;
        }
        FAIL() << StageName(stage) << " never became ready";
    }

    // The stage mode of the level now active (the one being unloaded does not count).
    StageGameMode* StageMode() {
        engine::Scene* active = Engine().Scenes().ActiveScene();
        for (StageGameMode* m : engine::FindAll<StageGameMode>())
            if (active && m->Obj().GetScene() == active) return m;
        return nullptr;
    }
};

}  // namespace test
