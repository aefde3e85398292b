#include <csignal>
#include <cstdio>

#include "app/game_session.hpp"
#include "app/tools.hpp"
#include "platform/core/log.hpp"

namespace app {

namespace {
volatile std::sig_atomic_t g_quitRequested = 0;
void OnSignal(int) { g_quitRequested = 1; }
}  // namespace

int RunGame(const Args& args) {
    std::string error;
    auto options = ParseGameOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "arena: %s\n", error.c_str());
        return 2;
    }
    if (!options->screenshot.empty()) return RunScreenshot(*options);
    if (!options->headless) return RunWindow(*options);

    auto session = GameSession::Create(*options, {}, std::make_unique<engine::SimulatedClock>());
    if (!session) return 1;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    engine::Engine& engine = session->GetEngine();
    session->Boot();
    // A window gains focus once it is up; the headless run says the same after the boot scene starts.
    engine.SendApplicationFocus(true);
    for (int frame = 0; (options->frames < 0 || frame < options->frames) && !g_quitRequested; ++frame)
        engine.Tick();
    engine.SendApplicationQuit();
    engine::Log::Debug("Ran " + std::to_string(engine.TimeData().frameCount) + " frames of '" +
                       (engine.Scenes().ActiveScene() ? engine.Scenes().ActiveScene()->Path() : "") + "'");
    return 0;
}

}  // namespace app
