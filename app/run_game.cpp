#include <csignal>
#include <cstdio>
#include <filesystem>

#include "app/game_options.hpp"
#include "app/registration.hpp"
#include "app/tools.hpp"
#include "core/flow_record.hpp"
#include "platform/content/asset_kinds.hpp"
#include "platform/content/content_check.hpp"
#include "platform/content/content_library.hpp"
#include "platform/content/content_root.hpp"
#include "platform/content/content_startup.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/runtime/runtime.hpp"
#include "platform/sdk/sdk_services.hpp"
#include "services/game_startup.hpp"

namespace app {

namespace {

volatile std::sig_atomic_t g_quitRequested = 0;
void OnSignal(int) { g_quitRequested = 1; }

void PrintErrors(const engine::ContentErrors& errors) {
    std::fputs(errors.ToString().c_str(), stderr);
    std::fprintf(stderr, "arena: the content has %zu error%s; nothing was started\n", errors.Size(),
                 errors.Size() == 1 ? "" : "s");
}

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

    std::filesystem::path root = options->contentDir;
    if (root.empty()) {
        auto found = engine::FindContentRoot(engine::ExecutableDir(), std::filesystem::current_path());
        if (!found) {
            std::fprintf(stderr,
                         "arena: no content folder (content/build.json) next to the executable or above the "
                         "working folder; give one with --content DIR\n");
            return 1;
        }
        root = *found;
    }

    engine::AssetKindRegistry kinds;
    RegisterContentTypes(kinds);
    engine::ContentLibrary library(root, kinds);
    engine::ResourceCatalogue catalogue(library);
    engine::ResourcesScope resources(catalogue);
    // Every scene of the build list, with everything it references, is checked before anything runs.
    engine::ContentErrors errors = engine::CheckBuild(library).errors;
    if (!errors.Empty()) {
        PrintErrors(errors);
        return 1;
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    engine::Random::Seed(options->seed);
    engine::Runtime runtime(std::make_unique<engine::SimulatedClock>());
    engine::Engine& engine = runtime.GetEngine();

    // The flow's record goes to a file or to standard output, one line per moment, flushed as it goes so
    // a run cut short keeps what it wrote.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> eventsFile(nullptr, &std::fclose);
    std::unique_ptr<FlowRecord> record;
    if (!options->eventsPath.empty()) {
        std::FILE* out = stdout;
        if (options->eventsPath != "-") {
            eventsFile.reset(std::fopen(options->eventsPath.c_str(), "w"));
            if (!eventsFile) {
                std::fprintf(stderr, "arena: cannot write the events file '%s'\n", options->eventsPath.c_str());
                return 1;
            }
            out = eventsFile.get();
        }
        record = std::make_unique<FlowRecord>(engine, [out](std::string_view line) {
            std::fwrite(line.data(), 1, line.size(), out);
            std::fputc('\n', out);
            std::fflush(out);
        });
    }

    engine::SdkServicesSettings sdkSettings;
    if (!options->dataDir.empty()) sdkSettings.dataFolder = options->dataDir;
    engine::SdkServices services(engine, std::move(sdkSettings));
    RegisterGameStartup(engine);
    if (!engine::InstallBuildList(library, engine.Scenes(), errors)) {
        PrintErrors(errors);
        return 1;
    }
    engine.Boot();
    // A window gains focus once it is up; the headless run says the same after the boot scene starts.
    engine.SendApplicationFocus(true);
    for (int frame = 0; (options->frames < 0 || frame < options->frames) && !g_quitRequested; ++frame)
        engine.Tick();
    engine.SendApplicationQuit();
    engine::Log::Debug("Ran " + std::to_string(engine.TimeData().frameCount) + " frames of '" +
                       (engine.Scenes().ActiveScene() ? engine.Scenes().ActiveScene()->Path() : "") + "'");
    // Scenes go before the record and the services they report to.
    engine.Shutdown();
    return 0;
}

}  // namespace app
