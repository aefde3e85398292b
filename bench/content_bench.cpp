// Loading a 500-object content scene beside parsing the same JSON alone (the loading-screen budget is 4x
// the bare parse), and copying the scene's largest template 1,000 times.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/content/asset_kinds.hpp"
#include "platform/content/content_library.hpp"
#include "platform/scene/engine.hpp"

using namespace engine;

namespace {

// Its fields differ in kind on purpose of coverage: an integer, a float, a vector, a string and an
// object reference, so a load converts each of these from JSON.
class Crate : public Behaviour {
    ARENA_BEHAVIOUR(Crate, Behaviour)
public:
    int32_t health = 10;
    float mass = 1.0f;
    Vec3 push;
    std::string label;
    // Written in the JSON as an object id: "lid" inside the template, "prop0" in the scene's
    // props.
    Ref<SceneObject> lid;
    // The quoted names are the keys the corpus writes under "fields", so a name changed here must
    // change there too.
    static void Reflect(TypeBuilder<Crate>& t) {
        t.Field("health", &Crate::health)
            .Field("mass", &Crate::mass)
            .Field("push", &Crate::push)
            .Field("label", &Crate::label)
            .Field("lid", &Crate::lid);
    }
};

// The props write all three fields, while the crate's parts write only speed.
class Spinner : public Behaviour {
    ARENA_BEHAVIOUR(Spinner, Behaviour)
public:
    float speed = 90.0f;
    Color tint = Color::White();
    std::vector<int32_t> steps;
    static void Reflect(TypeBuilder<Spinner>& t) {
        t.Field("speed", &Spinner::speed).Field("tint", &Spinner::tint).Field("steps", &Spinner::steps);
    }
};

// A content folder in a temporary directory: a crate template of six objects and a scene of 500 objects:
// 100 plain objects with two behaviours each, 50 placements of the crate (300 objects, a few overrides)
// and 100 plain children.
struct Corpus {
    // The process id keeps two runs at the same time from writing into, or deleting, each other's
    // folder.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("arena_content_bench_" + std::to_string(::getpid()));
    Corpus() {
        // Both types are registered before any library reads a file that names them.
        TypeRegistry::Add(Crate::StaticType());
        TypeRegistry::Add(Spinner::StaticType());
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "templates");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything reads it.
        std::ofstream(dir / "settings.json")
            << R"({"tags": ["Player"], "layers": ["Default", "", "Ray Skipped"]})";
        nlohmann::ordered_json crate = {{"id", "crate"}, {"name", "Crate"}};
        // The outermost braces make an array of one behaviour; the JSON library turns a list made
        // up only of string-first pairs into an object.
        crate["behaviours"] = {
            {{"type", "Crate"}, {"fields", {{"health", 30}, {"lid", "lid"}, {"label", "crate"}}}}};
        nlohmann::ordered_json children = nlohmann::ordered_json::array();
        // The id "lid" must stay among the parts: the root's lid field and the scene's overrides
        // both name it.
        for (const char* part : {"lid", "left", "right", "front", "back"})
            children.push_back({{"id", part},
                                {"transform", {{"position", {0, 1, 0}}, {"rotation", {0, 90, 0}}}},
                                {"behaviours", {{{"type", "Spinner"}, {"fields", {{"speed", 45}}}}}}});
        crate["children"] = children;
        std::ofstream(dir / "templates/Crate.json")
            << nlohmann::ordered_json{{"kind", "Template"}, {"root", crate}}.dump(2);

        // The list gets 150 entries, which stand for 100 × 2 + 50 × 6 = 500 objects.
        nlohmann::ordered_json objects = nlohmann::ordered_json::array();
        for (int i = 0; i < 100; ++i) {
            std::string id = "prop" + std::to_string(i);
            // Values vary with i: prop 10 has position (15, 0, -5) and a y rotation of 36. Each
            // lid names prop0, which for the first prop is itself.
            nlohmann::ordered_json o = {
                {"id", id},
                {"name", "Prop " + std::to_string(i)},
                {"transform",
                 {{"position", {i * 1.5, 0, -i * 0.5}}, {"rotation", {0, i * 3.6, 0}}, {"scale", {1, 2, 1}}}},
                {"behaviours",
                 {{{"type", "Crate"},
                   {"fields",
                    {{"health", i}, {"mass", 2.5}, {"push", {1, 0, 0}}, {"label", id}, {"lid", "prop0"}}}},
                  {{"type", "Spinner"},
                   {"fields", {{"speed", i}, {"tint", {1, 0.5, 0.5, 1}}, {"steps", {1, 2, 3}}}}}}}};
            if (i < 100) o["children"] = {{{"id", id + "-child"}, {"transform", {{"position", {0, 1, 0}}}}}};
            objects.push_back(o);
        }
        // Crate 7, for example, asks for health 7 over the template's 30 and, being odd, for an
        // inactive lid.
        for (int i = 0; i < 50; ++i)
            objects.push_back({{"id", "crate" + std::to_string(i)},
                               {"template", "templates/Crate.json"},
                               {"transform", {{"position", {i * 2.0, 0, 10}}}},
                               {"overrides",
                                {{{"path", ""}, {"behaviour", "Crate"}, {"fields", {{"health", i}}}},
                                 {{"path", "lid"}, {"active", i % 2 == 0}}}}});
        std::ofstream(dir / "scenes/Big.json") << nlohmann::ordered_json{
            {"kind", "Scene"},
            {"settings", {{"agentRadius", 0.5}}},
            {"objects", objects}}.dump(2);
    }
    ~Corpus() { std::filesystem::remove_all(dir); }
};

// Built on the first call and kept until the program exits, so the files are written and the types
// registered once, however often the benchmark library calls the functions below.
Corpus& TheCorpus() {
    static Corpus corpus;
    return corpus;
}

void BM_LoadScene500_Ours(benchmark::State& state) {
    Corpus& c = TheCorpus();
    AssetKindRegistry kinds;
    ContentLibrary library(c.dir, kinds);
    size_t objects = 0;
    for (auto _ : state) {
        // Read, parse, check and build every object (templates stay cached, as in the game).
        Scene scene("scenes/Big.json", 1, Scene::Kind::Level);
        library.BuildScene("scenes/Big.json", scene);
        // Taken inside the loop because the scene ends with each iteration; its teardown is
        // therefore timed as well.
        objects = library.RecordOf(scene)->objects.size();
        benchmark::DoNotOptimize(scene.RootCount());
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_LoadScene500_Ours)->Unit(benchmark::kMicrosecond);

// The whole file, read the way the content library reads it.
std::string ReadWhole(const std::filesystem::path& file) {
    // Binary mode keeps the bytes as they are on disk. A file that fails to open yields an empty
    // string, on which the parse below throws.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    // From C++20 on, calling str on an rvalue moves the buffer out instead of copying the whole
    // text again.
    return std::move(s).str();
}

// Nothing here compares the two results; the reader divides the scene benchmark's time by this
// one's.
void BM_LoadScene500_Bare(benchmark::State& state) {
    Corpus& c = TheCorpus();
    for (auto _ : state) {
        // The same file read and parsed by the JSON library alone.
        std::string text = ReadWhole(c.dir / "scenes/Big.json");
        auto doc = nlohmann::json::parse(text);
        // The size is 3, the top-level keys; using it keeps the parse from being optimised away.
        benchmark::DoNotOptimize(doc.size());
    }
}
BENCHMARK(BM_LoadScene500_Bare)->Unit(benchmark::kMicrosecond);

void BM_InstantiateLargestTemplate_x1000(benchmark::State& state) {
    Corpus& c = TheCorpus();
    AssetKindRegistry kinds;
    ContentLibrary library(c.dir, kinds);
    ContentErrors errors;
    auto crate = library.LoadTemplate("templates/Crate.json", errors);
    // Declared after the library and the template, so the engine is destroyed before them.
    Engine engine;
    engine.Scenes().SetBuildList({{"scenes/Empty.json", nullptr}});
    engine.Boot();
    std::vector<SceneObject*> made;
    // Reserved once, and clear keeps the capacity, so the vector never grows in timed code.
    made.reserve(1000);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) made.push_back(MakeCopy(*crate));
        // Destroying the copies is left out of the time, yet must happen in each iteration or the
        // copies would pile up from one to the next.
        state.PauseTiming();
        for (SceneObject* o : made) DestroyNow(o);
        made.clear();
        state.ResumeTiming();
    }
}
// With 1,000 copies per iteration, milliseconds here read as microseconds per copy: 3 ms means 3
// µs for one six-object crate.
BENCHMARK(BM_InstantiateLargestTemplate_x1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
