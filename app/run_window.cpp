#include <cstdio>

#include "app/build_identity.hpp"
#include "app/game_session.hpp"
#include "app/pause_setup.hpp"
#include "app/replay_clocks.hpp"
#include "app/replay_recorder.hpp"
#include "app/replay_session.hpp"
#include "app/tools.hpp"
#include "core/autopilot/autopilot.hpp"
#include "core/pause/match_pause.hpp"
#include "platform/app/window_app.hpp"
#include "platform/runtime/ui_render_bridge.hpp"

namespace app {

namespace {

// The window's mouse and fingers become the engine's pointer; the screen follows the drawable size.
void FeedInput(engine::InputModule& input, const engine::PointerEvent& e) {
    engine::PointerInput& pointer = input.Pointer();
    if (e.pointerId == 0) {
        if (e.phase == engine::PointerEvent::Phase::Move) {
            pointer.InjectMouseMove(e.position);
        } else {
            pointer.InjectMouseButton(0, e.phase == engine::PointerEvent::Phase::Down, e.position);
        }
        return;
    }
    engine::FingerPhase phase = e.phase == engine::PointerEvent::Phase::Down ? engine::FingerPhase::Down
                                : e.phase == engine::PointerEvent::Phase::Up ? engine::FingerPhase::Up
                                                                             : engine::FingerPhase::Moved;
    pointer.InjectTouch(e.pointerId - 1, phase, e.position);
}

}  // namespace

int RunWindow(const GameOptions& options) {
    std::string error;
    engine::RuntimeOptions runtimeOptions;
    runtimeOptions.renderModule = false;         // the window brings its own
    runtimeOptions.audioDevice = !options.mute;  // muted: the silent mixer, and the preference untouched
    // --record: the recorder outlives the session, whose clock notes each time step in it.
    ReplayRecorder recorder;
    const auto clockStart = ClockStartNow();
    std::unique_ptr<engine::Clock> clock = std::make_unique<engine::RealClock>();
    if (!options.recordPath.empty())
        clock = std::make_unique<RecordingClock>(std::move(clock), recorder, clockStart);
    ReplayHeader header;
    if (!options.recordPath.empty()) header = MakeReplayHeader(options, clockStart);
    auto session = GameSession::Create(options, runtimeOptions, std::move(clock));
    if (!session) return 1;
    if (!options.recordPath.empty()) {
        header.content = ContentHash(session->ContentRoot());
        header.window = true;
        if (!recorder.Open(options.recordPath, header, error)) {
            std::fprintf(stderr, "arena: %s\n", error.c_str());
            return 1;
        }
        recorder.Attach(session->GetEngine());
    }
    engine::Engine& engine = session->GetEngine();
    engine::Runtime& runtime = session->GetRuntime();

    engine::WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    auto window = engine::WindowApp::Create(engine, windowOptions, error);
    if (!window) {
        std::fprintf(stderr, "arena: %s\n", error.c_str());
        return 1;
    }
    engine::InputModule& input = runtime.Input();
    window->SetPointerHandler([&input](const engine::PointerEvent& e) { FeedInput(input, e); });
    engine::UiRenderBridge ui(runtime.Events(), window->Render());

    session->Boot();
    // There is no ad network on a desktop: a panel with a countdown stands in for the ads.
    if (!session->SpawnPersistent("templates/ui/SimulatedAdScreen.json")) return 1;
    engine::WindowApp* shell = window.get();
    MatchPause* pause = SetUpPause(*session, options, true, [shell] { shell->RequestQuit(); });
    if (!pause) return 1;
    engine::Ref<MatchPause> pauseRef = pause;
    ReplayRecorder* notes = options.recordPath.empty() ? nullptr : &recorder;
    window->SetBackHandler([pauseRef, notes] {
        if (notes) notes->NotePauseToggle();
        if (MatchPause* p = pauseRef.Get()) p->Toggle();
    });
    // --autoplay: the autopilot plays in the window (the mouse still works, but the two fight over the
    // pointer).
    std::unique_ptr<Autopilot> pilot;
    if (options.autoplay) {
        Autopilot::Settings settings;
        settings.seed = options.seed;
        settings.human = options.humanPilot;
        pilot = std::make_unique<Autopilot>(engine, settings);
    }
    int frames = 0;
    while ((options.frames < 0 || frames < options.frames) && window->Frame()) {
        input.GetScreen().SetSize(window->DrawableWidth(), window->DrawableHeight());
        recorder.NoteScreenSize(window->DrawableWidth(), window->DrawableHeight());
        ++frames;
    }
    recorder.Close("closed");
    return 0;
}

}  // namespace app
