// `arena replay FILE [--events E|-] [--content DIR] [--force] [--window]`: plays a replay back,
// headless or shown in a window. The data
// folder's files of the start are put into a temporary folder, the clock starts where the recording's
// did, and each recorded pointer event is fed to the input step of its frame, so the flow's record comes
// out line for line as it did. At every whole game second the state's checksum is compared with the
// recorded one; the first that differs is a desync, reported with its frame.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/build_identity.hpp"
#include "app/content_lookup.hpp"
#include "app/game_session.hpp"
#include "app/pause_setup.hpp"
#include "app/replay_clocks.hpp"
#include "app/replay_file.hpp"
#include "app/replay_session.hpp"
#include "app/state_checksum.hpp"
#include "app/tools.hpp"
#include "core/autopilot/autopilot.hpp"
#include "core/autopilot/match_ledger.hpp"
#include "core/pause/match_pause.hpp"
#include "platform/app/window_app.hpp"
#include "platform/input/input_module.hpp"
#include "platform/runtime/ui_render_bridge.hpp"
#include "platform/scene/engine.hpp"
#include "platform/scene/engine_module.hpp"
#include "progress/save/save_manager.hpp"

namespace app {

namespace {

int Usage(const std::string& problem) {
    std::fprintf(stderr,
                 "arena replay: %s (usage: arena replay FILE [--events FILE|-] [--content DIR] [--force] "
                 "[--window])\n",
                 problem.c_str());
    return 2;
}

// Compares the state with the recording at the same moment of the frame as the recorder took it.
class ReplayVerifier final : public engine::EngineModule {
public:
    ReplayVerifier(engine::Engine& engine, const std::vector<ReplayCheck>& checks)
        : engine_(engine), checks_(checks) {
        lastSecond_ = static_cast<int64_t>(std::floor(engine.TimeData().gameTime));
    }
    void OnRender() override {
        const int64_t second = static_cast<int64_t>(std::floor(engine_.TimeData().gameTime));
        if (second <= lastSecond_ || desyncFrame_) return;
        lastSecond_ = second;
        const uint64_t frame = engine_.TimeData().frameCount;
        const uint64_t sum = StateChecksum(engine_);
        if (next_ < checks_.size() && checks_[next_].frame == frame && checks_[next_].sum == sum) {
            agreedAt_ = frame;
            ++next_;
            return;
        }
        desyncFrame_ = frame;
    }
    uint64_t DesyncFrame() const { return desyncFrame_; }
    uint64_t AgreedAt() const { return agreedAt_; }
    size_t Checked() const { return next_; }

private:
    engine::Engine& engine_;
    const std::vector<ReplayCheck>& checks_;
    size_t next_ = 0;
    int64_t lastSecond_ = 0;
    uint64_t desyncFrame_ = 0;
    uint64_t agreedAt_ = 0;
};

// False (after printing why) when the replay comes from another build or content and --force was not given.
bool SameOrigin(const Replay& replay, const std::filesystem::path& contentRoot, bool force) {
    const std::string build = BuildId(), content = ContentHash(contentRoot);
    bool same = true;
    auto differs = [&](const char* what, const std::string& recorded, const std::string& here) {
        std::fprintf(stderr, "arena replay: %s: the replay was made with %s %s; this is %s %s\n",
                     force ? "warning" : "error", what, recorded.c_str(), what, here.c_str());
        same = false;
    };
    if (replay.header.build != build) differs("build", replay.header.build, build);
    if (replay.header.content != content)
        differs("content", replay.header.content, content + " (" + contentRoot.string() + ")");
    if (!same && !force) std::fprintf(stderr, "arena replay: refused; give --force to play it anyway\n");
    return same || force;
}

}  // namespace

int RunReplayTool(const Args& args) {
    std::string file, eventsPath, contentDir;
    bool force = false, window = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--force") {
            force = true;
        } else if (a == "--events" || a == "--content") {
            if (i + 1 >= args.size() || args[i + 1].empty()) return Usage(a + " needs a value");
            (a == "--events" ? eventsPath : contentDir) = args[++i];
        } else if (a == "--window") {
            window = true;
        } else if (a.rfind("--", 0) == 0 || !file.empty()) {
            return Usage("unknown argument '" + a + "'");
        } else {
            file = a;
        }
    }
    if (file.empty()) return Usage("which replay? give its file");
    std::string error;
    auto replay = ReadReplay(file, error);
    if (!replay) {
        std::fprintf(stderr, "arena replay: %s\n", error.c_str());
        return 1;
    }
    std::filesystem::path contentRoot = contentDir;
    if (contentRoot.empty()) {
        auto found = FindGameContent();
        if (!found) {
            std::fprintf(stderr, "arena replay: %s\n", GameContentPlaces());
            return 1;
        }
        contentRoot = *found;
    }
    if (!SameOrigin(*replay, contentRoot, force)) return 1;
    uint64_t endFrame = replay->endFrame.value_or(0);
    if (!replay->endFrame) {
        if (!replay->inputs.empty()) endFrame = replay->inputs.back().frame;
        if (!replay->checks.empty()) endFrame = std::max(endFrame, replay->checks.back().frame);
        // A run that died was cut off in the middle of a frame: the records of its last second may be
        // incomplete (the signal can land while a line is being added), so play to the second before.
        if (replay->checks.size() >= 2) {
            replay->checks.pop_back();
            endFrame = replay->checks.back().frame;
        }
        std::fprintf(
            stderr,
            "arena replay: warning: the recording has no end (its run died); playing to frame %llu, the "
            "last it recorded\n",
            static_cast<unsigned long long>(endFrame));
    }

    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("arena_replay_" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    struct Cleanup {
        std::filesystem::path dir;
        ~Cleanup() { std::filesystem::remove_all(dir); }
    } cleanup{data};
    if (!WriteDataFiles(data, replay->header.dataFiles, error)) {
        std::fprintf(stderr, "arena replay: %s\n", error.c_str());
        return 1;
    }

    GameOptions options;
    options.headless = true;
    options.seed = replay->header.seed;
    options.dataDir = data.string();
    options.contentDir = contentRoot.string();
    options.eventsPath = eventsPath;
    MatchLedger ledger;
    engine::RuntimeOptions runtimeOptions;
    runtimeOptions.renderModule = !window;  // the window brings its own
    auto session =
        GameSession::Create(options, runtimeOptions,
                            std::make_unique<ReplayClock>(replay->steps, replay->header.frameSeconds,
                                                          ClockStartFromMs(replay->header.clockStartMs)),
                            [&ledger](std::string_view line) { ledger.Feed(line); });
    if (!session) return 1;
    engine::Engine& engine = session->GetEngine();
    auto* input = engine.FindModule<engine::InputModule>();
    // In the window the recording is shown, frame by frame at its own pace; the window's pointer and
    // focus are not the recording's and are left out. The screen keeps the size the run had.
    std::unique_ptr<engine::WindowApp> shown;
    std::unique_ptr<engine::UiRenderBridge> ui;
    if (window) {
        engine::WindowOptions windowOptions;
        windowOptions.title = "Arena replay: " + std::filesystem::path(file).filename().string();
        windowOptions.forwardFocus = false;
        shown = engine::WindowApp::Create(engine, windowOptions, error);
        if (!shown) {
            std::fprintf(stderr, "arena replay: %s\n", error.c_str());
            return 1;
        }
        ui = std::make_unique<engine::UiRenderBridge>(session->GetRuntime().Events(), shown->Render());
    }
    ReplayVerifier verifier(engine, replay->checks);
    engine.AddModule(&verifier);
    session->Boot();
    // The autopilot's look at the world (lines of sight, paths) syncs physics and uses the navigation
    // queries, which the game's state depends on to the last bit; so it looks again here, as it did then,
    // and what it taps is thrown away for the recorded events.
    std::unique_ptr<Autopilot> observer;
    if (replay->header.autopilot) {
        Autopilot::Settings settings;
        settings.seed = replay->header.seed;
        observer = std::make_unique<Autopilot>(engine, settings);
    }
    // A window run had the desktop's ad panel.
    if (replay->header.window && !session->SpawnPersistent("templates/ui/SimulatedAdScreen.json")) return 1;
    // ...and the pause button and panel, with the settings the recorded data folder holds; a replay never
    // writes them back.
    MatchPause* pause = replay->header.window ? SetUpPause(*session, options, false, [] {}) : nullptr;
    if (replay->header.window && !pause) return 1;
    engine::Ref<MatchPause> pauseRef = pause;
    size_t nextPause = 0;
    size_t nextInput = 0, nextFocus = 0, nextSize = 0;
    // Focus changes and resizes stamped with a frame came after it, before the next.
    auto between = [&](uint64_t after) {
        for (; nextPause < replay->pauseToggles.size() && replay->pauseToggles[nextPause] <= after;
             ++nextPause)
            if (MatchPause* p = pauseRef.Get()) p->Toggle();
        for (; nextFocus < replay->focus.size() && replay->focus[nextFocus].frame <= after; ++nextFocus)
            engine.SendFocusChanged(replay->focus[nextFocus].focused);
        for (; nextSize < replay->sizes.size() && replay->sizes[nextSize].frame <= after; ++nextSize)
            if (input)
                input->GetScreen().SetSize(replay->sizes[nextSize].width, replay->sizes[nextSize].height);
    };
    bool closed = false;
    while (engine.TimeData().frameCount < endFrame && !verifier.DesyncFrame()) {
        between(engine.TimeData().frameCount);
        const uint64_t frame = engine.TimeData().frameCount + 1;
        if (input) input->Pointer().DiscardQueued();
        for (; nextInput < replay->inputs.size() && replay->inputs[nextInput].frame <= frame; ++nextInput)
            if (input) input->Pointer().Inject(replay->inputs[nextInput].event);
        if (!shown) {
            engine.Tick();
        } else if (!shown->Frame()) {
            closed = true;
            break;
        }
    }
    if (closed) {
        engine.RemoveModule(&verifier);
        std::fprintf(stderr, "arena replay: the window was closed at frame %llu of %llu\n",
                     static_cast<unsigned long long>(engine.TimeData().frameCount),
                     static_cast<unsigned long long>(endFrame));
        return 0;
    }
    if (replay->quit) engine.SendQuit();
    engine.RemoveModule(&verifier);
    if (verifier.DesyncFrame()) {
        std::fprintf(
            stderr,
            "arena replay: desync at frame %llu: the state differs from the recording's (it last agreed "
            "at frame %llu)\n",
            static_cast<unsigned long long>(verifier.DesyncFrame()),
            static_cast<unsigned long long>(verifier.AgreedAt()));
        return 3;
    }
    if (verifier.Checked() != replay->checks.size()) {
        std::fprintf(
            stderr,
            "arena replay: desync at frame %llu: the recording checks a second the replay never reached\n",
            static_cast<unsigned long long>(replay->checks[verifier.Checked()].frame));
        return 3;
    }
    if (replay->endReason == "finished") {
        // As the recorded run did: the quit has waited for the disk, and the summary says what it holds.
        const std::string summary =
            ledger.SummaryLine(engine.TimeData().gameTime, SaveManager::Instance().GetDurability().durable);
        session->WriteEventsLine(summary);
        if (!session->EventsToStdout()) std::printf("%s\n", summary.c_str());
    }
    std::fprintf(stderr, "arena replay: %llu frames played, %zu seconds checked, no desync\n",
                 static_cast<unsigned long long>(engine.TimeData().frameCount), verifier.Checked());
    return 0;
}

}  // namespace app
