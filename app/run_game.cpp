#include <csignal>
#include <cstdio>

#include "app/autoplay_session.hpp"
#include "app/game_session.hpp"
#include "app/tools.hpp"
#include "core/autopilot/match_ledger.hpp"
#include "platform/core/log.hpp"
#include "progress/save/save_manager.hpp"

namespace app {

namespace {
volatile std::sig_atomic_t g_quitRequested = 0;
void OnSignal(int) {
    g_quitRequested = 1;
}
// Plays until the wanted matches are decided, then prints the summary (last in the events, and on
// standard output when the events go elsewhere).
int RunHeadlessAutoplay(GameOptions options) {
    MatchLedger ledger;
    options.replayOnFailure = !options.noReplay;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    bool lastSaveFailed = false;
    AutoplayRun run = PlayAutoplay(
        options, ledger, [] { return g_quitRequested != 0; },
        [&ledger, &lastSaveFailed](GameSession& session, double simSeconds) {
            // The quit has waited for the disk: this is what the disk holds, not what was handed over.
            SaveManager::Durability saved = SaveManager::Instance().GetDurability();
            lastSaveFailed = saved.lastFailed;
            const std::string summary = ledger.SummaryLine(simSeconds, saved.durable);
            session.WriteEventsLine(summary);
            if (!session.EventsToStdout()) std::printf("%s\n", summary.c_str());
            if (saved.lastFailed)
                std::fprintf(stderr, "arena: the last save failed; the disk holds save %llu of %llu\n",
                             static_cast<unsigned long long>(saved.durable),
                             static_cast<unsigned long long>(saved.submitted));
        });
    if (!run.started) return 1;
    if (!run.error.empty()) {
        std::fprintf(stderr, "arena: autoplay: %s; its replay is %s\n", run.error.c_str(),
                     run.replayPath.c_str());
        return 1;
    }
    if (run.stopped) return 130;
    return lastSaveFailed ? 1 : 0;
}

}  // namespace

int RunGame(const Args& args) {
    std::string error;
    auto options = ParseGameOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "arena: %s\n", error.c_str());
        return 2;
    }
    if (options->verbose) engine::Log::SetPrintLevel(engine::LogLevel::Debug);
    if (!options->screenshot.empty()) return RunScreenshot(*options);
    if (!options->headless) return RunWindow(*options);
    if (options->autoplay) {
        if (options->frames >= 0) {
            std::fprintf(stderr,
                         "arena: --frames and --autoplay do not go together headless; --levels counts "
                         "the matches\n");
            return 2;
        }
        return RunHeadlessAutoplay(*options);
    }

    auto session = GameSession::Create(*options, {}, std::make_unique<engine::SimulatedClock>());
    if (!session) return 1;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    engine::Engine& engine = session->GetEngine();
    session->Boot();
    // A window gains focus once it is up; the headless run says the same after the boot scene starts.
    engine.SendFocusChanged(true);
    for (int frame = 0; (options->frames < 0 || frame < options->frames) && !g_quitRequested; ++frame)
        engine.Tick();
    engine.SendQuit();
    engine::Log::Debug("Ran " + std::to_string(engine.TimeData().frameCount) + " frames of '" +
                       (engine.Scenes().ActiveScene() ? engine.Scenes().ActiveScene()->Path() : "") + "'");
    return 0;
}

}  // namespace app
