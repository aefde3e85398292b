#pragma once
// The real game on the authored levels: boots the boot scene, then loads a level of the loader's list
// by its level number and waits until its stage mode has placed everyone.
#include <string>

#include "combat/ai/ai_tasks.hpp"
#include "core/level_loader.hpp"
#include "core/stage_game_mode.hpp"
#include "tests/game/flow/flow_fixture.hpp"

namespace test {

class LevelFixture : public FlowFixture {
public:
    static constexpr int kStageCount = 6;

    static std::string StageName(int level) { return "Stage" + std::to_string(level + 1); }

protected:
    // Boots and loads level number `level` (0-based); fails the test when it never becomes ready.
    void LoadStage(int level) {
        Boot();
        UntilReady();
        RegisterAiTasks(runtime->Trees().Tasks());
        if (level == 0) return;
        engine::FindFirst<LevelLoader>()->LoadLevelByIndex(level);
        for (int i = 0; i < 240; ++i) {
            Engine().Tick();
            if (StageGameMode* m = StageMode(); m && m->IsGameBegin) return;
        }
        FAIL() << StageName(level) << " never became ready";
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
