#include "app/game_session.hpp"

#include <cstdio>
#include <cstdlib>

#include "app/content_lookup.hpp"
#include "app/registration.hpp"
#include "core/flow_record.hpp"
#include "platform/content/content_check.hpp"
#include "platform/content/content_startup.hpp"
#include "platform/core/random.hpp"
#include "services/game_startup.hpp"

namespace app {

namespace {
void PrintErrors(const engine::ContentErrors& errors) {
    std::fputs(errors.ToString().c_str(), stderr);
    std::fprintf(stderr, "arena: the content has %zu error%s; nothing was started\n", errors.Size(),
                 errors.Size() == 1 ? "" : "s");
}
}  // namespace

std::unique_ptr<GameSession> GameSession::Create(const GameOptions& options, engine::RuntimeOptions runtime,
                                                 std::unique_ptr<engine::Clock> clock,
                                                 LineListener listener) {
    std::filesystem::path root = options.contentDir;
    if (root.empty()) {
        auto found = FindGameContent();
        if (!found) {
            std::fprintf(stderr, "arena: %s\n", GameContentPlaces());
            return nullptr;
        }
        root = *found;
    }
    std::unique_ptr<GameSession> s(new GameSession());
    RegisterContentTypes(s->kinds_);
    s->library_ = std::make_unique<engine::ContentLibrary>(root, s->kinds_);
    // Every scene of the build list, with everything it references, is checked before anything runs.
    engine::ContentErrors errors = engine::CheckBuild(*s->library_).errors;
    if (!errors.Empty()) {
        PrintErrors(errors);
        return nullptr;
    }
    s->catalogue_ = std::make_unique<engine::ResourceCatalogue>(*s->library_);
    s->resources_ = std::make_unique<engine::ResourcesScope>(*s->catalogue_);
    engine::Random::Seed(options.seed);
    s->runtime_ = std::make_unique<engine::Runtime>(std::move(clock), runtime);
    s->runtime_->ApplyProjectSettings(s->library_->Settings());
    engine::Engine& engine = s->GetEngine();

    // The flow's record goes to a file or to standard output, one line per moment, flushed as it goes so
    // a run cut short keeps what it wrote.
    if (!options.eventsPath.empty()) {
        s->eventsOut_ = stdout;
        if (options.eventsPath != "-") {
            s->eventsFile_.reset(std::fopen(options.eventsPath.c_str(), "w"));
            if (!s->eventsFile_) {
                std::fprintf(stderr, "arena: cannot write the events file '%s'\n",
                             options.eventsPath.c_str());
                return nullptr;
            }
            s->eventsOut_ = s->eventsFile_.get();
        }
    }
    if (s->eventsOut_ || listener) {
        GameSession* self = s.get();
        s->record_ = std::make_unique<FlowRecord>(engine, [self, listener](std::string_view line) {
            self->WriteEventsLine(line);
            if (listener) listener(line);
        });
    }
    engine::SdkServicesSettings sdkSettings;
    if (!options.dataDir.empty()) sdkSettings.dataFolder = options.dataDir;
    // The environment wins over the project settings, so a test or a developer can point one run at
    // a local server without editing content.
    const char* configUrl = std::getenv("ARENA_CONFIG_URL");
    sdkSettings.remoteConfig.baseAddress =
        configUrl ? std::string(configUrl) : s->library_->Settings().RemoteConfigAddress();
    s->services_ = std::make_unique<engine::SdkServices>(engine, std::move(sdkSettings));
    // A folder asked for by name that cannot be used is an error, not a run that silently saves nothing.
    if (!options.dataDir.empty() && s->services_->DataFolder().empty()) {
        std::fprintf(stderr, "arena: --data-dir '%s' cannot be used as the data folder (see the log above)\n",
                     options.dataDir.c_str());
        return nullptr;
    }
    RegisterGameStartup(engine);
    if (!engine::InstallBuildList(*s->library_, s->GetEngine().Scenes(), errors)) {
        PrintErrors(errors);
        return nullptr;
    }
    return s;
}

GameSession::~GameSession() {
    // Scenes go first, while the record and the services they report to still exist; then those; then
    // the engine, and the content the scenes came from last.
    if (runtime_) GetEngine().Shutdown();
    record_.reset();
    services_.reset();
    runtime_.reset();
    resources_.reset();
}

void GameSession::Boot() {
    GetEngine().Boot();
}

void GameSession::WriteEventsLine(std::string_view line) {
    if (!eventsOut_) return;
    std::fwrite(line.data(), 1, line.size(), eventsOut_);
    std::fputc('\n', eventsOut_);
    std::fflush(eventsOut_);
}

engine::SceneObject* GameSession::SpawnPersistent(std::string_view templatePath) {
    engine::ContentErrors errors;
    auto tmpl = library_->LoadTemplate(templatePath, errors);
    if (!tmpl) {
        std::fputs(errors.ToString().c_str(), stderr);
        return nullptr;
    }
    engine::SceneObject* copy = engine::MakeCopy(*tmpl);
    engine::MakePersistent(*copy);
    return copy;
}

}  // namespace app
