#include <cstdio>

#include "app/game_session.hpp"
#include "app/pause_setup.hpp"
#include "app/tools.hpp"
#include "core/autopilot/autopilot.hpp"
#include "platform/render/screenshot.hpp"
#include "platform/runtime/ui_render_bridge.hpp"

namespace app {

int RunScreenshot(const GameOptions& options) {
    auto session = GameSession::Create(options, {}, std::make_unique<engine::SimulatedClock>());
    if (!session) return 1;
    engine::Runtime& runtime = session->GetRuntime();
    engine::Engine& engine = session->GetEngine();
    runtime.Input().GetScreen().SetSize(options.width, options.height);
    runtime.Render()->SetScreenSize(options.width, options.height);
    engine::UiRenderBridge ui(runtime.Events(), *runtime.Render());
    session->Boot();
    // The picture shows what the window shows; a screenshot run never writes the player's settings.
    if (!SetUpPause(*session, options, false, {})) return 1;
    engine.SendFocusChanged(true);
    // With --autoplay the picture is of a fight the autopilot is playing.
    std::unique_ptr<Autopilot> pilot;
    if (options.autoplay) {
        Autopilot::Settings settings;
        settings.seed = options.seed;
        settings.human = options.humanPilot;
        pilot = std::make_unique<Autopilot>(engine, settings);
    }
    // Nothing is drawn until the picture: pose every character as if each frame had been seen.
    engine.Sight().SeeEverything(true);
    int frames = options.frames < 0 ? 1 : options.frames;
    for (int i = 0; i < frames; ++i) engine.Tick();
    std::string error;
    if (!engine::RenderScreenshot(engine, options.width, options.height, options.screenshot, &error)) {
        std::fprintf(stderr, "arena: screenshot failed: %s\n", error.c_str());
        return 1;
    }
    engine.SendQuit();
    std::fprintf(stderr, "arena: wrote %s (%dx%d after %d frames)\n", options.screenshot.c_str(),
                 options.width, options.height, frames);
    return 0;
}

}  // namespace app
