#pragma once
// Maps the level number (0-based, growing without end) onto the authored list of level scenes and swaps
// the level scene: shows the loading screen, unloads every scene but the boot scene, loads the level's
// scene additively, hides the loading screen and makes the level scene the active one. Past the end of
// the list the entries marked for cycling repeat in list order.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reflect/field_type.hpp"
#include "util/singleton.hpp"

// One authored level: the build index of its scene, and whether it repeats once the list is exhausted.
struct SceneWrapper {
    static constexpr std::string_view kRecordName = "SceneWrapper";

    std::int32_t scene = 0;
    bool cycle = false;

    static void Reflect(engine::RecordBuilder<SceneWrapper>& r) {
        r.Field("scene", &SceneWrapper::scene).Field("cycle", &SceneWrapper::cycle);
    }
    bool operator==(const SceneWrapper&) const = default;
};

class LevelLoader : public Singleton<LevelLoader> {
    ARENA_BEHAVIOUR(LevelLoader, engine::Behaviour)
public:
    // A loaded scene whose path holds this (ordinal, case-sensitive) is the boot scene: never unloaded.
    static constexpr std::string_view bootScenePrefix = "Boot";

    static void Reflect(engine::TypeBuilder<LevelLoader>& t);
    // Content rule: every level names a scene of the build list.
    static void CheckLevels(const LevelLoader& self, const engine::SceneRuleContext& scene,
                            std::vector<std::string>& faults);

    std::vector<SceneWrapper> levels;
    // The level number most recently asked for (not a build index).
    std::int32_t loadedLevel = 0;

    // The entry that plays level number `level`, or null when none can (past the list, nothing cycles).
    const SceneWrapper* EntryFor(int level) const;

    // The caller starts it and chooses the host. Its first step (loading screen, unloads, the start of the
    // additive load) runs inside the call that starts it.
    engine::FrameRoutine LoadLevel(int level);
    // Reloads the level number last asked for, hosted by the loader.
    void Restart();
    // Loads level number `index`, hosted by the loader.
    void LoadLevelByIndex(int index);

private:
    void UnloadActiveLevels();
    engine::FrameRoutine LoadLevelAdditive(int sceneIndex);
};
