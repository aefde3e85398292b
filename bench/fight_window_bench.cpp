// The combat benchmark's fight in a window: how many frames a second the whole frame (the game's tick,
// the draw lists, GL submission and the buffer swap) holds on this machine's GL, software or not. Not a
// Google Benchmark: it opens a window, so run it under a display (Xvfb is enough):
//
//   LP_NUM_THREADS=2 taskset -c 12,13 fight_window_bench --characters 101 --seconds 10
//
// The arena is built and warmed up headless exactly as BM_CombatFrame_Ours builds it, then the window
// opens on a camera above the user's character (the draw-list benchmark's view) and frames run unpaced,
// as fast as they go, on the fixed 1/60 s game step. Prints one JSON line: frames, seconds, fps, the
// frame time's median, 95th percentile and worst, and the last frame's GPU counts. --profile adds the
// engine's frame profile (milliseconds per frame per phase; what is left of the frame is the swap).
// --screenshot FILE draws the state at the end offscreen into a PNG.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/combat_arena.hpp"
#include "platform/app/window_app.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/gl_renderer.hpp"
#include "platform/render/render_module.hpp"
#include "platform/render/screenshot.hpp"
#include "platform/scene/frame_profile.hpp"

namespace {

struct Options {
    int characters = 101;
    double seconds = 10.0;
    int frames = -1;  // a fixed count instead of seconds
    int warmup = 600;
    int width = 540, height = 960;
    bool profile = false;
    std::string screenshot;
};

bool Parse(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> const char* {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        const char* v = nullptr;
        if (a == "--profile") {
            o.profile = true;
            continue;
        }
        if (!(v = next())) return false;
        char* end = nullptr;
        if (a == "--characters") {
            o.characters = static_cast<int>(std::strtol(v, &end, 10));
        } else if (a == "--seconds") {
            o.seconds = std::strtod(v, &end);
        } else if (a == "--frames") {
            o.frames = static_cast<int>(std::strtol(v, &end, 10));
        } else if (a == "--warmup") {
            o.warmup = static_cast<int>(std::strtol(v, &end, 10));
        } else if (a == "--size") {
            o.width = static_cast<int>(std::strtol(v, &end, 10));
            if (*end == 'x') o.height = static_cast<int>(std::strtol(end + 1, &end, 10));
        } else if (a == "--screenshot") {
            o.screenshot = v;
            continue;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
        if (!end || *end != '\0') {
            error = a + " takes a number, not '" + v + "'";
            return false;
        }
    }
    if (o.characters < 2 || o.width < 16 || o.height < 16 || o.warmup < 0) {
        error = "--characters takes at least 2, --size at least 16x16, --warmup at least 0";
        return false;
    }
    return true;
}

double Millis(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    std::string error;
    if (!Parse(argc, argv, o, error)) {
        std::fprintf(stderr, "fight_window_bench: %s\n", error.c_str());
        return 2;
    }
    bench::ArenaOptions arenaOptions;
    arenaOptions.characters = o.characters;
    arenaOptions.renderModule = false;  // the window brings its own
    bench::CombatArena arena(arenaOptions);
    engine::Engine& engine = arena.Engine();
    engine.RunFrames(o.warmup);

    engine::WindowOptions windowOptions;
    windowOptions.title = "Arena fight: " + std::to_string(o.characters) + " characters";
    windowOptions.width = o.width;
    windowOptions.height = o.height;
    windowOptions.fixedStep = true;  // unpaced, no vsync: as many frames as the machine draws
    auto window = engine::WindowApp::Create(engine, windowOptions, error);
    if (!window) {
        std::fprintf(stderr, "fight_window_bench: %s\n", error.c_str());
        return 1;
    }

    engine::SceneObject* eye = engine::SceneObject::Create("Fight Camera");
    const engine::Vec3 user = arena.Players().front()->Obj().Position();
    eye->SetPosition(user + engine::Vec3{0, 16, -9});
    eye->LookAt(user);
    eye->SetTag("MainView");
    auto* camera = eye->AddBehaviour<engine::Camera>();
    camera->BackgroundColor = engine::Color{0.35f, 0.45f, 0.55f, 1.0f};

    // Two frames to compile the shaders and fill the GPU's copies of the meshes before timing.
    for (int i = 0; i < 2; ++i) window->Frame();

    engine::FrameProfile profile;
    if (o.profile) engine.SetFrameProfile(&profile);
    std::vector<double> frameMs;
    frameMs.reserve(100000);
    const auto start = std::chrono::steady_clock::now();
    auto last = start;
    for (;;) {
        if (o.frames >= 0 ? static_cast<int>(frameMs.size()) >= o.frames
                          : Millis(last - start) >= o.seconds * 1000.0)
            break;
        if (!window->Frame()) break;
        const auto now = std::chrono::steady_clock::now();
        frameMs.push_back(Millis(now - last));
        last = now;
    }
    engine.SetFrameProfile(nullptr);
    const double seconds = Millis(last - start) / 1000.0;
    const engine::GpuFrameStats gpu = window->Gpu().Stats();

    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double q) {
        return sorted.empty() ? 0.0
                              : sorted[std::min(sorted.size() - 1, static_cast<size_t>(q * sorted.size()))];
    };
    const double frames = static_cast<double>(frameMs.size());
    std::printf(
        "{\"characters\": %d, \"size\": \"%dx%d\", \"frames\": %zu, \"seconds\": %.3f, \"fps\": %.1f, "
        "\"frame_ms\": {\"median\": %.2f, \"p95\": %.2f, \"max\": %.2f}, \"bullets\": %d, "
        "\"gpu_draws\": %u, \"gpu_instances\": %u, \"gpu_triangles\": %u",
        o.characters, o.width, o.height, frameMs.size(), seconds, seconds > 0 ? frames / seconds : 0.0,
        at(0.5), at(0.95), sorted.empty() ? 0.0 : sorted.back(), arena.Bullets(), gpu.drawCalls,
        gpu.instances, gpu.triangles);
    if (o.profile && profile.Frames() > 0) {
        const double n = static_cast<double>(profile.Frames());
        double tick = 0;
        std::printf(", \"phase_ms\": {");
        bool first = true;
        for (int i = 0; i < engine::FrameProfile::kPhases; ++i) {
            const auto phase = static_cast<engine::FramePhase>(i);
            const double ms = static_cast<double>(profile.Nanoseconds(phase)) / 1e6 / n;
            tick += ms;
            if (ms < 0.01) continue;
            std::printf("%s\"%.*s\": %.3f", first ? "" : ", ",
                        static_cast<int>(engine::FrameProfile::Name(phase).size()),
                        engine::FrameProfile::Name(phase).data(), ms);
            first = false;
        }
        std::printf("}, \"tick_ms\": %.3f, \"outside_tick_ms\": %.3f", tick,
                    seconds * 1000.0 / frames - tick);
    }
    std::printf("}\n");

    if (!o.screenshot.empty()) {
        if (!engine::RenderScreenshot(engine, o.width, o.height, o.screenshot, &error)) {
            std::fprintf(stderr, "fight_window_bench: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
