/*
 * Turns a level number into a scene and swaps it in over several frames. Restart and
 * LoadLevelByIndex both start LoadLevel, which picks the entry through EntryFor, clears out the
 * old level scenes and waits for LoadLevelAdditive before it activates the new one. The order
 * matters: the loading screen covers the stretch in which no level scene is present.
 */
#include "core/level_loader.hpp"

#include "core/flow_ui.hpp"
#include "platform/core/log.hpp"

void LevelLoader::Reflect(engine::TypeBuilder<LevelLoader>& t) {
    t.Field("levels", &LevelLoader::levels).Field("loadedLevel", &LevelLoader::loadedLevel);
    t.Rule(&LevelLoader::CheckLevels);
}

void LevelLoader::CheckLevels(const LevelLoader& self, const engine::SceneRuleContext& scene,
                              std::vector<std::string>& faults) {
    // A level naming a scene the build does not have never starts: the match would never come.
    for (std::size_t i = 0; i < self.levels.size(); ++i) {
        // With 4 build scenes, 0 to 3 pass. Each bad entry adds its own fault, so one check lists
        // them all.
        const std::int32_t index = self.levels[i].scene;
        if (index < 0 || static_cast<std::size_t>(index) >= scene.buildScenes)
            faults.push_back("levels/" + std::to_string(i) + " names build scene " + std::to_string(index) +
                             ", but the build list has " + std::to_string(scene.buildScenes));
    }
}

const SceneWrapper* LevelLoader::EntryFor(int level) const {
    const int count = static_cast<int>(levels.size());
    if (level >= 0 && level < count) return &levels[static_cast<size_t>(level)];
    if (level < 0) return nullptr;
    int cycling = 0;
    for (const SceneWrapper& w : levels) cycling += w.cycle ? 1 : 0;
    if (cycling == 0) return nullptr;
    // With 5 levels of which entries 2 and 4 cycle, level 7 gives (7 - 5) % 2 = 0 and plays entry
    // 2, level 8 plays entry 4, and level 9 entry 2 again.
    int pick = (level - count) % cycling;
    for (const SceneWrapper& w : levels) {
        if (!w.cycle) continue;
        if (pick-- == 0) return &w;
    }
    return nullptr;
}

engine::FrameRoutine LevelLoader::LoadLevel(int level) {
    // Stored before the lookup, so Restart repeats the last request even if it found no scene.
    loadedLevel = level;
    const SceneWrapper* entry = EntryFor(level);
    if (!entry) {
        engine::Log::Warning("LevelLoader: level " + std::to_string(level) +
                             " maps to no scene (past the list and nothing cycles)");
        co_return;
    }
    // Copied before the first wait, because entry points into levels and would dangle if that list
    // changed meanwhile.
    const int levelIndex = entry->scene;
    flow_ui::ShowLoadingScreen();
    UnloadActiveLevels();
    co_await StartRoutine(LoadLevelAdditive(levelIndex));
    co_await engine::WaitFrameEnd{};
    flow_ui::HideLoadingScreen();
    engine::SceneManager& scenes = engine::Engine::Current().Scenes();
    // The scene can be made active only once its load has finished, hence after the waits.
    scenes.SetActiveScene(scenes.SceneAtBuildIndex(levelIndex));
    co_await engine::NextFrame{};
}

void LevelLoader::Restart() {
    StartRoutine(LoadLevel(loadedLevel));
}

void LevelLoader::LoadLevelByIndex(int index) {
    StartRoutine(LoadLevel(index));
}

void LevelLoader::UnloadActiveLevels() {
    engine::SceneManager& scenes = engine::Engine::Current().Scenes();
    // An unload takes the scene out of the loaded list at once, so the index only moves past scenes that
    // stay; the count is read anew each time. Nothing waits for the unloads.
    for (size_t i = 0; i < scenes.LoadedCount();) {
        engine::Scene* scene = scenes.LoadedAt(i);
        // Matches anywhere in the path, so level scenes must not have "Boot" in theirs. With Boot,
        // A, B loaded, i moves to 1, A goes, B slides into slot 1 and goes next.
        if (scene->Path().find(bootScenePrefix) == std::string::npos) {
            scenes.BeginUnload(scene);
        } else {
            ++i;
        }
    }
}

engine::FrameRoutine LevelLoader::LoadLevelAdditive(int sceneIndex) {
    // The routine holds the shared pointer across its waits, which keeps the operation alive while
    // isDone is polled.
    std::shared_ptr<engine::AsyncOperation> op = engine::Engine::Current().Scenes().BeginLoad(sceneIndex);
    while (!op->isDone) co_await engine::NextFrame{};
}
