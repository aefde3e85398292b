/*
 * Spawns the pause panel as a persistent object of the session, gives it the stored preferences,
 * and sets its callbacks for saving and quitting. The preferences go in before the save callback
 * is set, so loading them cannot reach it and write the file back.
 */
#include "app/pause_setup.hpp"

#include <cstdio>
#include <memory>
#include <optional>

#include "core/pause/match_pause.hpp"
#include "platform/core/log.hpp"
#include "platform/files/file_ops.hpp"

namespace app {

MatchPause* SetUpPause(GameSession& session, const GameOptions& options, bool keepPreferences,
                       std::function<void()> quit) {
    engine::SceneObject* root = session.SpawnPersistent("templates/ui/PausePanel.json");
    MatchPause* pause = root ? root->GetBehaviour<MatchPause>() : nullptr;
    if (!pause) {
        if (root) std::fputs("arena: templates/ui/PausePanel.json has no MatchPause\n", stderr);
        return nullptr;
    }
    // An empty option means no folder was given, and is passed as nullopt rather than as an empty
    // path.
    const std::optional<std::string> dataDir =
        options.dataDir.empty() ? std::nullopt : std::optional<std::string>(options.dataDir);
    const std::string path = PreferencesPath(dataDir, engine::files::SystemEnv());
    if (path.empty())
        engine::Log::Warning("no HOME or XDG_CONFIG_HOME: preferences are kept for this run only");
    pause->UsePreferences(path.empty() ? Preferences{} : Preferences::Load(path));
    if (keepPreferences && !path.empty()) {
        auto ops = std::make_shared<engine::files::PosixFileOps>();
        // The callback outlives this call, so it holds its own copy of the path and a share of
        // `ops`.
        pause->onPreferencesChanged = [ops, path](const Preferences& p) {
            std::string error;
            if (!p.Save(*ops, path, error)) engine::Log::Warning("preferences not saved: " + error);
        };
    }
    pause->onQuit = std::move(quit);
    return pause;
}

}  // namespace app
