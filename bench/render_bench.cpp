// Rendering benchmarks on the standard test arena (walls, crates, 11 characters with guns and labels, 60
// bullets with trails, 500 instanced small meshes, a HUD):
//   BM_DrawList_Ours/11  building the frame's draw list on the CPU (gather, collect, sort, batch)
//   BM_DrawList_Bare/11  the headless step of the same scene (physics included), without drawing
//   BM_OffscreenFrame    a whole frame (3D + HUD) drawn offscreen by Mesa at 540 × 960 and 1080 × 1920
// Each reports heap allocations per iteration after warm-up ("allocs").
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_body.hpp"
#include "platform/physics/physics_module.hpp"
#include "platform/render/gl_renderer.hpp"
#include "platform/render/instanced_mesh_renderer.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/offscreen_context.hpp"
#include "platform/render/render_module.hpp"
#include "platform/render/text_mesh.hpp"
#include "platform/render/trail_renderer.hpp"
#include "platform/scene/engine.hpp"
#include "platform/scene/time.hpp"

#include "bench/counting_allocator.hpp"
#include "world/grass/grass_controller.hpp"
#include "world/grass/grass_renderer.hpp"

using namespace engine;

namespace {

// Flies a bullet round a circle so it stays in view and its trail keeps growing and fading.
class CircleMover : public Behaviour {
    ARENA_BEHAVIOUR(CircleMover, Behaviour)
public:
    float radius = 5, speed = 3, phase = 0;
    void OnFrame() override {
        // Distance travelled divided by the radius gives the angle in radians, so speed is in
        // units per second whatever the circle's size. At radius 3 and speed 8 the bullet turns 8
        // / 3, about 2.67 radians a second. The radius must not be zero.
        phase += speed * Time::FrameStep() / radius;
        Obj().SetPosition({radius * std::cos(phase), 1.0f, radius * std::sin(phase)});
    }
};

// Walks a character back and forth and flashes its body now and then (writing its own material).
class Walker : public Behaviour {
    ARENA_BEHAVIOUR(Walker, Behaviour)
public:
    float t = 0;
    MeshRenderer* body = nullptr;
    void OnFrame() override {
        t += Time::FrameStep();
        Vec3 p = Obj().Position();
        // The sway is added per frame, not scaled by the frame time, so its width depends on the
        // frame rate. Height is forced to 0 and z is kept.
        Obj().SetPosition({p.x + std::sin(t) * 0.05f, 0, p.z});
        // The flash is on for the first 0.3 s of each second of t: at t = 4.2 the remainder 0.2
        // gives alpha 0.75, at t = 4.5 it gives 0.
        if (body)
            body->GetMaterial().SetColor("_Color2", {1, 1, 1, std::fmod(t, 1.0f) < 0.3f ? 0.75f : 0.0f});
    }
};

// The standard test arena as the game has it: static walls and crates, kinematic character capsules and
// 60 bullets on swept paths, so the step beside which the draw list is measured is the real one.
struct Arena {
    Engine engine;
    PhysicsModule physics{engine};
    // Null in the bare draw list benchmark. Code that touches it in the constructor and destructor
    // checks first, and Hud() runs only as a callback registered with it.
    std::unique_ptr<RenderModule> module;
    Camera* camera = nullptr;
    // A member rather than a local in Hud(), because the icon quad takes the address of this
    // shared_ptr.
    std::shared_ptr<Texture> hudIcon = std::make_shared<Texture>(16, 16, Color(1, 0.8f, 0.2f, 1));

    // Builds the whole scene up front, so the benchmarks time frames and not set-up. Passing false
    // for withModule leaves out the render module and the HUD but keeps the same objects, physics
    // and behaviours.
    explicit Arena(int characters, bool withModule) {
        Log::SetPrintLevel(LogLevel::Error);
        engine.Scenes().SetBuildList({{"scenes/Boot.json", nullptr}});
        engine.Boot();
        if (withModule) {
            module = std::make_unique<RenderModule>(engine);
            engine.AddModule(module.get());
        }

        auto camObj = SceneObject::Create("Main Camera");
        camObj->SetTag("MainView");
        camObj->SetPosition({0, 30, -22});
        camObj->LookAt({0, 0, 0});
        camera = camObj->AddBehaviour<Camera>();
        SceneObject::Create("Sun")->AddBehaviour<DirectionalLight>()->Obj().SetEulerAngles({50, -30, 0});

        auto wall = std::make_shared<Material>("Standard", Color(0.6f, 0.6f, 0.65f));
        auto crate = std::make_shared<Material>("Standard", Color(0.7f, 0.5f, 0.3f));
        auto floor = SceneObject::Create("Floor");
        // The scale multiplies the collider's 10 x 10 size, giving a 40 x 40 floor.
        floor->SetLocalScale({4, 1, 4});
        floor->AddBehaviour<BoxCollider>()->size = {10, 0.01f, 10};
        auto* fr = floor->AddBehaviour<MeshRenderer>();
        fr->Shape = MeshShape::Plane;
        fr->SetSharedMaterial(std::make_shared<Material>("Standard", Color(0.3f, 0.5f, 0.3f)));
        // Five columns by four rows: i % 5 gives x from -16 to 16, and the integer division i / 5
        // gives z from -15 to 15. Wall 7 is in column 2, row 1, at x = 0, z = -5. Centred at
        // height 1 and 2 high, the walls stand on the ground.
        for (int i = 0; i < 20; ++i)
            Box(wall, {float(i % 5) * 8 - 16, 1, float(i / 5) * 10 - 15}, {6, 2, 0.5f});
        // Six columns by five rows. Crate 13 is in column 1, row 2, at x = 6 - 15 = -9 and z = 14
        // - 14 = 0.
        for (int i = 0; i < 30; ++i)
            Box(crate, {float(i % 6) * 6 - 15, 0.5f, float(i / 6) * 7 - 14}, {1, 1, 1});

        // One body material and one gun material serve the whole crowd; the characters start from
        // shared materials, as the walls and crates do.
        auto skin = std::make_shared<Material>("Standard", Color(0.2f, 0.4f, 0.9f));
        auto gun = std::make_shared<Material>("Standard", Color(0.1f, 0.1f, 0.1f));
        for (int i = 0; i < characters; ++i) {
            auto* c = SceneObject::Create("Character");
            // Rows of four. With 11 characters the last row holds three, and character 10 stands
            // at x = 2 * 6 - 9 = 3, z = 2 * 6 - 6 = 6.
            c->SetPosition({float(i % 4) * 6 - 9, 0, float(i / 4) * 6 - 6});
            auto* body = c->CreateChild("Body");
            body->SetLocalPosition({0, 1, 0});
            auto* br = body->AddBehaviour<MeshRenderer>();
            br->Shape = MeshShape::Capsule;
            br->SetSharedMaterial(skin);
            auto* g = c->CreateChild("Gun");
            g->SetLocalPosition({0.4f, 1.2f, 0.5f});
            g->SetLocalScale({0.15f, 0.15f, 0.6f});
            auto* gr = g->AddBehaviour<MeshRenderer>();
            gr->Shape = MeshShape::Cube;
            gr->SetSharedMaterial(gun);
            auto* label = c->CreateChild("Label");
            label->SetLocalPosition({0, 2.6f, 0});
            label->SetEulerAngles({50, 0, 0});
            auto* t = label->AddBehaviour<TextMesh>();
            t->Text = "<color=#FFFFFF>BOT <color=#FF0000>" + std::to_string(i);
            t->CharacterSize = 0.5f;
            // The walker sits on the parent, so body, gun and label move together, while the flash
            // goes to the body's renderer alone.
            c->AddBehaviour<Walker>()->body = br;
            body->SetActive(false);  // shape the collider before it joins the world
            auto* capsule = body->AddBehaviour<CapsuleCollider>();
            capsule->radius = 0.4f;
            capsule->height = 1.8f;
            body->AddBehaviour<PhysicsBody>()->isKinematic = true;
            // Activated only once the capsule's size and the kinematic flag are set, so the
            // physics side first sees the finished body.
            body->SetActive(true);
        }
        auto bulletMat = std::make_shared<Material>("Standard", Color(1, 0.9f, 0.3f));
        bulletMat->SetFloat("_OutlinePower", 1.0f);
        for (int i = 0; i < 60; ++i) {
            auto* b = SceneObject::Create("Bullet");
            auto* r = b->AddBehaviour<MeshRenderer>();
            r->Shape = MeshShape::Sphere;
            r->SetSharedMaterial(bulletMat);
            b->SetLocalScale({0.2f, 0.2f, 0.2f});
            auto* trail = b->AddBehaviour<TrailRenderer>();
            trail->StartWidth = 0.15f;
            trail->StartColor = Color(1, 0.8f, 0.3f, 1);
            // Inactive for the same reason as the character bodies: radius, kinematic flag and
            // swept path are set before the bullet takes part.
            b->SetActive(false);
            b->AddBehaviour<SphereCollider>()->radius = 0.5f;  // scaled by 0.2: a 0.1-unit bullet
            auto* rb = b->AddBehaviour<PhysicsBody>();
            // Kinematic because CircleMover sets the position itself; forces and gravity must not
            // pull the bullet off its circle.
            rb->isKinematic = true;
            rb->sweptPath = true;
            b->SetActive(true);
            auto* m = b->AddBehaviour<CircleMover>();
            // Radii of 3 to 12, speeds of 8 to 12 and phases 0.7 radians apart spread the bullets
            // out. Bullet 23 flies at radius 6 and speed 11.
            m->radius = 3.0f + float(i % 10);
            m->phase = float(i) * 0.7f;
            m->speed = 8.0f + float(i % 5);
        }
        auto* grass = SceneObject::Create("Grass")->AddBehaviour<InstancedMeshRenderer>();
        grass->MeshAsset = AssetRef<Mesh>(MakeCube());
        grass->SetSharedMaterial(std::make_shared<Material>("Grass", Color(0.3f, 0.8f, 0.3f)));
        std::vector<Mat4> blades;
        // 25 columns by 20 rows, with x from -12 to 12 and z from -10 to 9. Each blade turns 37
        // degrees further than the one before, so neighbours don't line up. A blade 0.3 high
        // centred at 0.15 stands on the ground.
        for (int i = 0; i < 500; ++i)
            blades.push_back(Mat4::TRS({float(i % 25) - 12, 0.15f, float(i / 25) - 10},
                                       Quat::Euler(0, float(i * 37), 0), {0.05f, 0.3f, 0.05f}));
        grass->SetMatrices(blades);
        if (module) {
            module->Globals().SetVector("_Position0", {0, 0, 0});
            module->Globals().SetFloat("_Radius", 2);
            // The callback holds this arena's address, so the arena must stay where it is while
            // the module can still call it.
            module->SetUiProducer([this](UiDrawList& ui) { Hud(ui); });
        }
    }

    ~Arena() {
        // The engine was given a raw pointer, so the module is taken out while both still exist.
        // Members are destroyed in reverse order, which would otherwise free the module before the
        // engine.
        if (module) engine.RemoveModule(module.get());
    }

    // Position and size both go on the object, so the cube and its collider are scaled together
    // and cannot drift apart.
    void Box(const std::shared_ptr<Material>& m, Vec3 at, Vec3 size) {
        auto* o = SceneObject::Create("Box");
        o->SetPosition(at);
        o->SetLocalScale(size);
        auto* r = o->AddBehaviour<MeshRenderer>();
        r->Shape = MeshShape::Cube;
        r->SetSharedMaterial(m);
        o->AddBehaviour<BoxCollider>();  // scaled by the object
    }

    // A HUD like the game's: money counter, level progress bar, joystick, kill feed.
    void Hud(UiDrawList& ui) {
        // The layout is written for a screen 540 wide and scaled by width. At 1080 wide s is 2, so
        // the 90-unit panel becomes 180 pixels high and the 36-point money text 72.
        float w = float(module->ScreenWidth()), h = float(module->ScreenHeight()), s = w / 540.0f;
        UiQuad panel;
        panel.rect = {0, h - 90 * s, w, 90 * s};
        panel.color = Color(0, 0, 0, 0.4f);
        ui.AddQuad(panel);
        UiQuad icon;
        icon.rect = {20 * s, h - 70 * s, 50 * s, 50 * s};
        icon.texture = &hudIcon;
        ui.AddQuad(icon);
        UiQuad bar;
        bar.rect = {150 * s, h - 60 * s, 240 * s, 24 * s};
        bar.color = Color(0.2f, 0.2f, 0.2f, 1);
        ui.AddQuad(bar);
        // The same quad is added twice: first the full grey track, then the green fill over it. At
        // 0.6 the fill covers 144 of the 240 units. The track has to come first or it would cover
        // the fill.
        bar.color = Color(0.3f, 0.9f, 0.3f, 1);
        bar.fill = UiFill::Horizontal;
        bar.fillAmount = 0.6f;
        ui.AddQuad(bar);
        UiQuad stick;
        // Half the width minus half the stick's 160 units centres it horizontally at any
        // resolution.
        stick.rect = {w * 0.5f - 80 * s, 60 * s, 160 * s, 160 * s};
        stick.color = Color(1, 1, 1, 0.25f);
        stick.fill = UiFill::Radial360;
        // A complete circle, so the radial fill is used while nothing is cut away.
        stick.fillAmount = 1.0f;
        ui.AddQuad(stick);
        UiText money;
        money.text = "1250";
        money.rect = {80 * s, h - 75 * s, 100 * s, 60 * s};
        money.fontSize = 36 * s;
        ui.AddText(money);
        UiText level;
        level.text = "LEVEL 12";
        level.rect = {150 * s, h - 35 * s, 240 * s, 30 * s};
        level.fontSize = 24 * s;
        level.align = TextAlign::Center;
        ui.AddText(level);
        UiText feed;
        feed.text = "<color=#FF4040>BOT 3</color> x <color=#40A0FF>YOU</color>";
        feed.rect = {w - 260 * s, h - 140 * s, 240 * s, 40 * s};
        feed.fontSize = 22 * s;
        feed.align = TextAlign::Right;
        ui.AddText(feed);
    }
};

// Call right after the timed loop, since allocations made up to this call are counted too. The
// library divides the difference by the number of iterations: 600 allocations over 200 iterations
// report as 3.
void ReportAllocations(benchmark::State& state, size_t before) {
    state.counters["allocs"] =
        benchmark::Counter(double(bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
}

}  // namespace

static void BM_DrawList_Ours(benchmark::State& state) {
    Arena a(int(state.range(0)), true);
    // Also runs the behaviours and physics before timing. The timed loop below doesn't tick the
    // engine, so each iteration builds a list from the same still scene.
    a.engine.RunFrames(30);  // trails at their working length
    // Extra builds let the storage that is kept between calls reach its size, so the count taken
    // next shows the steady cost and not first-time growth.
    for (int i = 0; i < 3; ++i) a.module->BuildDrawList(*a.camera);
    size_t before = bench::AllocationCount();
    size_t draws = 0, instances = 0, vertices = 0;
    for (auto _ : state) {
        // Held by reference, so the list isn't copied inside the timed loop. The three counts are
        // kept as plain numbers for the report after it.
        const DrawList& list = a.module->BuildDrawList(*a.camera);
        draws = list.DrawCount();
        instances = list.InstanceCount();
        vertices = list.DynamicVertices().size();
        benchmark::DoNotOptimize(&list);
    }
    ReportAllocations(state, before);
    state.counters["draws"] = double(draws);
    state.counters["instances"] = double(instances);
    state.counters["dynamic_vertices"] = double(vertices);
}
BENCHMARK(BM_DrawList_Ours)->Arg(11)->Unit(benchmark::kMicrosecond);

static void BM_DrawList_Bare(benchmark::State& state) {
    // Without the module a tick does the scene and physics work alone, which gives a figure to set
    // beside the cost of building the list.
    Arena a(int(state.range(0)), false);
    a.engine.RunFrames(30);
    size_t before = bench::AllocationCount();
    for (auto _ : state) a.engine.Tick();
    ReportAllocations(state, before);
}
BENCHMARK(BM_DrawList_Bare)->Arg(11)->Unit(benchmark::kMicrosecond);

static void BM_OffscreenFrame(benchmark::State& state) {
    std::string error;
    // Declared before the objects that use OpenGL, so it is destroyed after them and the context
    // outlives their clean-up. On failure the benchmark is skipped with the reason before any
    // OpenGL call is made.
    auto context = OffscreenContext::Create(error);
    if (!context) {
        state.SkipWithError(error.c_str());
        return;
    }
    int w = int(state.range(0)), h = int(state.range(1));
    Arena a(11, true);
    GlRenderer gpu;
    OffscreenTarget target(w, h);
    target.Bind();
    a.module->AttachGpu(&gpu);
    a.module->SetScreenSize(w, h);
    // The renderer is attached and the screen size set before these frames, so first-time drawing
    // work falls in the warm-up and not in the measurement.
    a.engine.RunFrames(30);
    uint8_t pixel[4];
    size_t before = bench::AllocationCount();
    for (auto _ : state) {
        a.engine.Tick();                                             // the frame: scene step, 3D pass and HUD
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);  // wait for the GPU to finish it
    }
    ReportAllocations(state, before);
    state.counters["draw_calls"] = double(gpu.Stats().drawCalls);
    state.SetLabel(context->Description());
}
// Drawing may run on threads other than this one, so wall-clock time is reported; the CPU time of
// the calling thread would miss that work.
BENCHMARK(BM_OffscreenFrame)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One grass patch of N blades, scattered once by the game's GrassRenderer and bent by its controller,
// drawn offscreen one frame per iteration: draw_calls is the last frame's (one instanced draw is the
// aim), allocs_per_frame the heap allocations per frame after warm-up (none is the aim).
static void BM_GrassPatch(benchmark::State& state) {
    std::string error;
    auto context = OffscreenContext::Create(error);
    if (!context) {
        state.SkipWithError(error.c_str());
        return;
    }
    Log::SetPrintLevel(LogLevel::Error);
    Engine engine;
    engine.Scenes().SetBuildList({{"scenes/Boot.json", nullptr}});
    engine.Boot();
    RenderModule module(engine);
    engine.AddModule(&module);
    auto camObj = SceneObject::Create("Main Camera");
    camObj->SetTag("MainView");
    camObj->SetPosition({0, 12, -9});
    camObj->LookAt({0, 0, 0});
    Camera* camera = camObj->AddBehaviour<Camera>();
    SceneObject::Create("Sun")->AddBehaviour<DirectionalLight>()->Obj().SetEulerAngles({50, -30, 0});
    auto* patch = SceneObject::Create("Grass");
    // Kept inactive until the count, area, material and ranges are set, so the blades are
    // scattered from these values and not from the defaults.
    patch->SetActive(false);
    auto* grass = patch->AddBehaviour<GrassRenderer>();
    grass->Number = int32_t(state.range(0));
    grass->Size = {10, 10};
    grass->Material = AssetRef<Material>(std::make_shared<Material>("Grass", Color(0.35f, 0.7f, 0.2f)));
    grass->RotationMax = {0, 360, 0};
    grass->ScaleMin = {1, 0.4f, 1};
    grass->ScaleMax = {1.4f, 0.8f, 1.4f};
    patch->SetActive(true);
    SceneObject::Create("Grass Control")->AddBehaviour<GrassController>()->Position0 = {1, 0, 1};

    constexpr int w = 540, h = 960;
    // Set up in the same order as BM_OffscreenFrame: context, renderer, bound target, attached
    // module, screen size, then the warm-up frames.
    GlRenderer gpu;
    OffscreenTarget target(w, h);
    target.Bind();
    module.AttachGpu(&gpu);
    module.SetScreenSize(w, h);
    engine.RunFrames(30);
    (void)camera;
    uint8_t pixel[4];
    size_t before = bench::AllocationCount();
    for (auto _ : state) {
        engine.Tick();
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);  // wait for the GPU to finish it
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(double(bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
    state.counters["draw_calls"] = double(gpu.Stats().drawCalls);
    // Reports the number of matrices the renderer really holds, so a scatter that placed fewer
    // blades than asked would show in the results.
    state.counters["blades"] = double(grass->Matrices().size());
    state.SetLabel(context->Description());
    // The module is a local that the engine knows by pointer, so it is removed before either goes
    // out of scope. The renderer attached to it is still alive here.
    engine.RemoveModule(&module);
}
BENCHMARK(BM_GrassPatch)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
