// Engine core benchmarks: the cost of the frame loop over empty behaviours against a bare loop making the
// same virtual calls, routine start/resume, and template instantiation.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/scene/engine.hpp"

using namespace engine;

namespace {

class Empty : public Behaviour {
    ARENA_BEHAVIOUR(Empty, Behaviour)
public:
    void OnFrame() override { benchmark::ClobberMemory(); }
};

class Part : public Behaviour {
    ARENA_BEHAVIOUR(Part, Behaviour)
public:
    float value = 1.0f;
    Ref<SceneObject> link;
    static void Reflect(TypeBuilder<Part>& t) { t.Field("value", &Part::value).Field("link", &Part::link); }
};

class Host : public Behaviour {
    ARENA_BEHAVIOUR(Host, Behaviour)
public:
    FrameRoutine OneFrame() { co_await NextFrame{}; }
};

struct World {
    Engine engine;
    World() {
        engine.Scenes().SetBuildList({{"scenes/Boot.json", nullptr}});
        engine.Boot();
    }
};

}  // namespace

static void BM_FrameEmptyBehaviours_Ours(benchmark::State& state) {
    World w;
    for (int64_t i = 0; i < state.range(0); ++i) SceneObject::Create("o")->AddBehaviour<Empty>();
    w.engine.Tick();
    for (auto _ : state) w.engine.Tick();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameEmptyBehaviours_Ours)->Arg(1000)->Arg(10000);

// The same behaviour objects, called by a plain loop over a vector.
static void BM_FrameEmptyBehaviours_Bare(benchmark::State& state) {
    World w;
    std::vector<Behaviour*> objects;
    for (int64_t i = 0; i < state.range(0); ++i)
        objects.push_back(SceneObject::Create("o")->AddBehaviour<Empty>());
    for (auto _ : state)
        for (Behaviour* o : objects) o->OnFrame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameEmptyBehaviours_Bare)->Arg(1000)->Arg(10000);

// One iteration: start N routines (first step runs) and one frame that resumes and ends them all.
static void BM_RoutineResume(benchmark::State& state) {
    World w;
    Host* host = SceneObject::Create("host")->AddBehaviour<Host>();
    for (auto _ : state) {
        for (int64_t i = 0; i < state.range(0); ++i) host->StartRoutine(host->OneFrame());
        w.engine.Tick();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RoutineResume)->Arg(10000);

static void BM_InstantiateTemplate20(benchmark::State& state) {
    World w;
    ObjectTemplate tmpl("Rig");
    SceneObject* parent = &tmpl.Root();
    tmpl.Root().AddBehaviour<Part>();
    for (int i = 1; i < 20; ++i) {
        SceneObject* child = (i % 4 == 0 ? &tmpl.Root() : parent)->CreateChild("part");
        child->AddBehaviour<Part>()->link = parent;
        parent = child;
    }
    for (auto _ : state) {
        SceneObject* copy = MakeCopy(tmpl);
        benchmark::DoNotOptimize(copy);
        DestroyNow(copy);
    }
}
BENCHMARK(BM_InstantiateTemplate20);

BENCHMARK_MAIN();
