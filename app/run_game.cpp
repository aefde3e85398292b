#include <csignal>
#include <cstdio>

#include "app/game_options.hpp"
#include "app/tools.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/scene/engine.hpp"

namespace app {

namespace {

volatile std::sig_atomic_t g_quitRequested = 0;
void OnSignal(int) { g_quitRequested = 1; }

// Stands in the boot scene until the game's own boot content exists: counts frames and reports them.
class BootProbe : public engine::Behaviour {
    ARENA_BEHAVIOUR(BootProbe, engine::Behaviour)
public:
    uint64_t frames = 0;
    bool focused = false;
    void Update() override { ++frames; }
    void OnApplicationFocus(bool f) override { focused = f; }
    void OnApplicationQuit() override {
        engine::Log::Debug("Boot scene ran " + std::to_string(frames) + " frames" +
                           (focused ? " with focus" : ""));
    }
};

void BuildBootScene(engine::Scene& scene) { scene.CreateRoot("Boot")->AddComponent<BootProbe>(); }

}  // namespace

int RunGame(const Args& args) {
    std::string error;
    auto options = ParseGameOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "arena: %s\n", error.c_str());
        return 2;
    }
    if (!options->headless) {
        std::fprintf(stderr, "arena: the window build is not part of this build yet; run with --headless\n");
        return 2;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    engine::Random::Seed(options->seed);
    engine::Engine engine(std::make_unique<engine::SimulatedClock>());
    engine.Scenes().SetBuildList({{"scenes/Boot.json", BuildBootScene}});
    engine.Boot();
    // A window gains focus once it is up; the headless run says the same after the boot scene starts.
    engine.SendApplicationFocus(true);
    for (int frame = 0; (options->frames < 0 || frame < options->frames) && !g_quitRequested; ++frame)
        engine.Tick();
    engine.SendApplicationQuit();
    return 0;
}

}  // namespace app
